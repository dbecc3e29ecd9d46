// Bounded copies of 8-bit texts into the host's fixed-size fields.
#pragma once

#include <cstddef>
#include <cstring>

namespace kv::fileservices {

// Copies at most capacity - 1 characters and always terminates; nothing for a zero capacity.
inline void CopyText(char* target, std::size_t capacity, const char* source) {
    if (!target || capacity == 0) return;
    std::size_t length = source ? std::strlen(source) : 0;
    if (length >= capacity) length = capacity - 1;
    if (length) std::memcpy(target, source, length);
    target[length] = '\0';
}

}  // namespace kv::fileservices
