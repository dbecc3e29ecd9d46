// Global memory blocks: the host frees nothing itself, it hands the blocks back, and the
// component finds each block's handle again from the pointer.
#include "framework/BlockAllocator.h"

#include <atomic>

#include "platform/win32/KvWindows.h"

namespace kv {
namespace {
std::atomic<long> gLiveBlocks{0};
}

void* AllocateBlock(std::size_t size) {
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (handle == nullptr) return nullptr;
    void* memory = GlobalLock(handle);
    if (memory == nullptr) {
        GlobalFree(handle);
        return nullptr;
    }
    ++gLiveBlocks;
    return memory;
}

void ReleaseBlock(void* block) {
    if (block == nullptr) return;
    HGLOBAL handle = GlobalHandle(block);
    if (handle == nullptr) return;
    SetLastError(NO_ERROR);
    // GlobalUnlock answers FALSE once the lock count reaches 0; only then may the block go.
    if (!GlobalUnlock(handle) && GetLastError() == NO_ERROR) {
        GlobalFree(handle);
        --gLiveBlocks;
    }
}

long LiveBlockCount() {
    return gLiveBlocks.load();
}

}  // namespace kv
