#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "converter/Streams.h"

namespace kv::converter {

// What one page came to: the end of its progress line and, after a successful save, the file
// waiting under its temporary name to replace the destination.
struct PageOutcome {
    std::string result;
    // Lines for standard error (why the page failed, what was left out of it), shown after its
    // result line; standard output keeps only the program's own lines.
    std::string notes;
    std::unique_ptr<PendingFile> file;
    std::string target;
};

// Runs pages on worker threads while everything a user can observe happens on the submitting
// thread in submission order, as in a run without threads: each page's progress text is printed
// when its turn comes, its destination is put in place then, and then its result is printed.
// With one thread (or none) the work runs on the submitting thread.
class PageQueue {
public:
    // The worker's number picks its reusable buffers: 0 to threads - 1.
    using Work = std::function<PageOutcome(int worker)>;

    PageQueue(std::ostream& out, std::ostream& errors, int threads);
    ~PageQueue();
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    void Submit(std::string progress, std::string target, Work work);
    // A page decided without any work ("File already exits.").
    void SubmitDone(std::string progress, std::string result);
    // Returns once no earlier page that may still write `target` is open: what exists at that
    // path is then what a run without threads would find.
    void WaitForTarget(const std::string& target);
    void Drain();

private:
    struct Slot {
        std::string progress;
        std::string key;
        Work work;
        PageOutcome outcome;
        bool done = false;
        bool announced = false;
    };

    void Push(std::shared_ptr<Slot> slot);
    // Prints and commits finished pages from the front; waits for the front one if `wait`.
    void Pump(bool wait);
    void Finish(Slot& slot);
    void RunWorker(int worker);
    static void Run(Slot& slot, int worker);

    std::ostream& out_;
    std::ostream& errors_;
    const size_t window_;
    std::deque<std::shared_ptr<Slot>> slots_;  // submitted, not yet printed; this thread only

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable pageDone_;
    std::deque<std::shared_ptr<Slot>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace kv::converter
