/*
 * Runs page work on worker threads but prints and commits strictly in submission order. A
 * submitted slot goes into slots_, touched by the submitting thread alone, and into jobs_, from
 * which a worker takes it, runs it and marks it done. Pump then finishes slots from the front, so
 * a page that is done early waits behind a slower one. The mutex guards jobs_, stopping_ and the
 * done flags the workers set.
 */
#include "converter/PageQueue.h"

#include <algorithm>
#include <exception>

#include "converter/FileSystem.h"
#include "converter/Print.h"

namespace kv::converter {

// Pages finished ahead of their turn wait only as a file under a temporary name, so the window
// can run ahead of the workers without holding pixel buffers.
PageQueue::PageQueue(std::ostream& out, std::ostream& errors, int threads)
    : out_(out), errors_(errors), window_(size_t(std::max(threads, 1)) * 2) {
    // With 1 thread or fewer none is started, and Submit does the work itself; 4 threads give a
    // window of 8 open pages.
    for (int worker = 0; threads > 1 && worker < threads; ++worker) {
        threads_.emplace_back([this, worker] { RunWorker(worker); });
    }
}

// Jobs not yet started are dropped, and a page in work is finished before its thread joins.
// Nothing is printed or committed here, so Drain has to come first for pages whose results are
// wanted.
PageQueue::~PageQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    workReady_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void PageQueue::Submit(std::string progress, std::string target, Work work) {
    auto slot = std::make_shared<Slot>();
    slot->progress = std::move(progress);
    slot->key = PathKey(target);
    slot->work = std::move(work);
    slot->outcome.target = std::move(target);
    // Pushed before the work is queued or run, so with an empty queue the progress text appears
    // before the work starts.
    Push(slot);
    if (threads_.empty()) {
        Run(*slot, 0);
        slot->done = true;
    } else {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(slot);
        }
        workReady_.notify_one();
    }
    Pump(false);
}

void PageQueue::SubmitDone(std::string progress, std::string result) {
    auto slot = std::make_shared<Slot>();
    slot->progress = std::move(progress);
    slot->outcome.result = std::move(result);
    slot->done = true;
    Push(slot);
    Pump(false);
}

void PageQueue::Push(std::shared_ptr<Slot> slot) {
    while (slots_.size() >= window_) Pump(true);
    slots_.push_back(std::move(slot));
    // The front page's progress text is shown while it is being worked on.
    Pump(false);
}

void PageQueue::WaitForTarget(const std::string& target) {
    const std::string key = PathKey(target);
    auto claims = [&key](const std::shared_ptr<Slot>& slot) { return slot->key == key; };
    while (std::any_of(slots_.begin(), slots_.end(), claims)) Pump(true);
}

void PageQueue::Drain() {
    while (!slots_.empty()) Pump(true);
}

// `wait` holds for the first slot only: once that one is finished, the loop goes on just as far as
// pages are already done.
void PageQueue::Pump(bool wait) {
    while (!slots_.empty()) {
        Slot& front = *slots_.front();
        if (!front.announced) {
            Print(out_, "%s", front.progress.c_str());
            front.announced = true;
        }
        {
            // Once done is seen under the lock, the worker has written its last to the slot, so
            // Finish can use the outcome without the lock.
            std::unique_lock<std::mutex> lock(mutex_);
            if (!front.done && !wait) return;
            pageDone_.wait(lock, [&front] { return front.done; });
        }
        Finish(front);
        slots_.pop_front();
        wait = false;
    }
}

void PageQueue::Finish(Slot& slot) {
    PageOutcome& outcome = slot.outcome;
    if (outcome.file && !outcome.file->Commit()) {
        outcome.result = "Failed to save to " + outcome.target + ".\n";
    }
    outcome.file.reset();
    Print(out_, "%s", outcome.result.c_str());
    if (!outcome.notes.empty()) Print(errors_, "%s", outcome.notes.c_str());
}

void PageQueue::Run(Slot& slot, int worker) {
    // The work's outcome replaces the whole slot outcome, so the target is set aside and put back
    // for Finish's failure message.
    std::string target = std::move(slot.outcome.target);
    try {
        slot.outcome = slot.work(worker);
    } catch (const std::exception&) {
        // Out of memory outside the pixel buffers, which fail by their result.
        slot.outcome = {"Failed to load.\n", {}, nullptr, {}};
    }
    slot.outcome.target = std::move(target);
    slot.work = nullptr;  // lets go of the source file as soon as the page is read
}

void PageQueue::RunWorker(int worker) {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workReady_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            slot = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Run(*slot, worker);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot->done = true;
        }
        pageDone_.notify_all();
    }
}

}  // namespace kv::converter
