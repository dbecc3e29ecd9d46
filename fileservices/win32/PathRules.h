// Small rules about path texts shared by the win32 operations.
#pragma once

#include <cstdint>
#include <cstring>

#include "fileservices/core/LayerState.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices {

inline char UpperLetter(char letter) {
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

inline bool HasWildcards(const char* path) {
    return std::strpbrk(path, "?*") != nullptr;
}

// A null argument is refused the way the system refuses a bad parameter, before any call is made.
inline bool ArgumentGiven(const void* argument) {
    if (argument) return true;
    RecordError(ERROR_INVALID_PARAMETER);
    return false;
}
inline bool PathGiven(const char* path) {
    return ArgumentGiven(path);
}

// The usual ending of a system call: 1 and the last error cleared, or 0 with the system's error
// recorded.
inline WfBool RecordOutcome(BOOL ok) {
    if (!ok) {
        // A failure must never read as "no error", even where the system forgot to say why.
        const DWORD error = GetLastError();
        RecordError(error ? error : ERROR_GEN_FAILURE);
        return 0;
    }
    ClearError();
    return 1;
}

// The host's five attribute bits are the system's own bits for the same properties.
inline std::uint16_t HostAttributesOf(DWORD systemAttributes) {
    constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                            FILE_ATTRIBUTE_ARCHIVE;
    return static_cast<std::uint16_t>(systemAttributes & kKept);
}

// The system's drive type of a root ("X:\" or "\\server\share\"), with the host's
// volume flags when asked and the type is above 1.
std::uint16_t DriveTypeOfRoot(const char* root, std::uint16_t* outFlags);

}  // namespace kv::fileservices
