// The process's current directory as a string, and a guard that puts it back.
#pragma once

#include <string>

#include "platform/win32/KvWindows.h"

namespace kv::fileservices {

std::string CurrentDirectory();

// The root of the current directory: "\\server\share" or "X:"; empty when it cannot be had.
std::string CurrentDriveOrShare();

// Remembers the current directory and makes it current again when it ends.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : saved_(CurrentDirectory()) {}
    ~CurrentDirectoryGuard() {
        if (!saved_.empty()) SetCurrentDirectoryA(saved_.c_str());
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::string saved_;
};

}  // namespace kv::fileservices
