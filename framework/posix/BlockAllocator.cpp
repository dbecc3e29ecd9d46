// The native build's blocks: zero-filled heap memory, counted like the win32 ones.
#include "framework/BlockAllocator.h"

#include <atomic>
#include <cstdlib>

namespace kv {
namespace {
std::atomic<long> gLiveBlocks{0};
}

void* AllocateBlock(std::size_t size) {
    void* memory = std::calloc(1, size == 0 ? 1 : size);
    if (memory != nullptr) ++gLiveBlocks;
    return memory;
}

void ReleaseBlock(void* block) {
    if (block == nullptr) return;
    std::free(block);
    --gLiveBlocks;
}

long LiveBlockCount() {
    return gLiveBlocks.load();
}

}  // namespace kv
