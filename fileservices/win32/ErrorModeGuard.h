// Suppresses the system's critical-error boxes ("insert a disk", "drive not ready") for the
// guard's lifetime and puts the caller's error mode back on every path.
#pragma once

#include "platform/win32/KvWindows.h"

namespace kv::fileservices {

class ErrorModeGuard {
public:
    ErrorModeGuard() noexcept : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~ErrorModeGuard() { SetErrorMode(previous_); }
    ErrorModeGuard(const ErrorModeGuard&) = delete;
    ErrorModeGuard& operator=(const ErrorModeGuard&) = delete;

private:
    UINT previous_;
};

}  // namespace kv::fileservices
