#pragma once

#include <cstddef>

namespace kv::converter {

// Sets how the program's large blocks (a decoded page is tens of megabytes, allocated and freed
// once a page) are asked for from the system, before anything is allocated; may start the
// program again (with the same arguments) to do so. Returns when the program goes on in this
// process.
void PreparePageMemory(char** argv);

// Makes the pages of a new block present in one go, where the system would otherwise fault them
// in one at a time as they are first written. Only a speed-up: where it cannot, the pages come
// as they are touched.
void CommitPageBlock(void* block, size_t size);

}  // namespace kv::converter
