// Memory handed to the host: moveable, zero-filled global memory blocks, locked while in use.
// The host gives such blocks back through requests 2, 8 and 9, and the component frees them by
// pointer, so everything handed over must come from here.
#pragma once

#include <cstddef>

namespace kv {

// A zero-filled, locked block; null when it cannot be had.
void* AllocateBlock(std::size_t size);

// Unlocks the block and frees it once no lock remains; null does nothing.
void ReleaseBlock(void* block);

// Blocks allocated and not yet released, process-wide; lets tests prove nothing is left behind.
long LiveBlockCount();

}  // namespace kv
