#include "converter/PageMemory.h"

#include <cstdint>
#include <mutex>

#include "platform/win32/KvWindows.h"

namespace kv::converter {

// The workers' page arenas keep their blocks from page to page; large pages the Windows heap
// gives only to a program holding a privilege.
void PreparePageMemory(char**) {}

namespace {

// The process's working-set figures, raised by the blocks being locked at the moment (each worker
// may lock one at a time): the figures are read before the first raise and put back after the last.
class WorkingSetRaise {
public:
    bool Raise(size_t bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (raised_ == 0 && !GetProcessWorkingSetSize(GetCurrentProcess(), &minimum_, &maximum_)) {
            return false;
        }
        if (bytes > SIZE_MAX - maximum_ - raised_) return false;
        if (!Set(raised_ + bytes)) return false;
        raised_ += bytes;
        return true;
    }

    void Lower(size_t bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        raised_ -= bytes;
        Set(raised_);
    }

private:
    bool Set(size_t raised) {
        return SetProcessWorkingSetSize(GetCurrentProcess(), minimum_ + raised, maximum_ + raised);
    }

    std::mutex mutex_;
    size_t raised_ = 0;
    SIZE_T minimum_ = 0;
    SIZE_T maximum_ = 0;
};

}  // namespace

// Locking a range brings all of its pages in at once, which costs far less than a fault for each
// page as the decoder first writes it; unlocked at once, the pages are the system's to trim again.
// A range can be locked only within the process's working-set minimum, raised for the moment.
void CommitPageBlock(void* block, size_t size) {
    static WorkingSetRaise workingSet;
    if (!workingSet.Raise(size)) return;
    if (VirtualLock(block, size)) VirtualUnlock(block, size);
    workingSet.Lower(size);
}

}  // namespace kv::converter
