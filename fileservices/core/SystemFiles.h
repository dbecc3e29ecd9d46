// The one seam between the file layer and the system's file calls. The platform backend
// implements it; tests put their own in its place to make a call fail on demand.
// Every operation answers 0 on success or a Win32 error code (the posix backend translates).
#pragma once

#include <cstdint>

#include "fileservices/FileLayer.h"

namespace kv::fileservices {

// Win32 error codes the layer itself produces or tests for, the same on every platform.
enum : std::uint32_t {
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorSharingViolation = 32,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorCallNotImplemented = 120,
    kErrorSignalPending = 162,
    kErrorIoPending = 997,
};

struct OpenSpec {
    bool read = false;
    bool write = false;
    bool othersRead = false;
    bool othersWrite = false;
    bool mustExist = false;  // else create, or empty an existing file
    // Anything but a regular disk file (a device, a pipe, a FIFO) is refused with access
    // denied, and opening it must not wait for a peer.
    bool regularOnly = false;
};

class SystemFiles {
public:
    virtual ~SystemFiles() = default;
    virtual std::uint32_t Open(const char* path, const OpenSpec& spec, WfSysHandle* out) = 0;
    virtual std::uint32_t Read(WfSysHandle file, void* buffer, std::uint32_t count,
                               std::uint32_t* done) = 0;
    virtual std::uint32_t Write(WfSysHandle file, const void* buffer, std::uint32_t count,
                                std::uint32_t* done) = 0;
    // origin: 0 start, 1 current, 2 end. The new position is the low 32 bits.
    virtual std::uint32_t Seek(WfSysHandle file, std::int32_t distance, int origin,
                               std::uint32_t* position) = 0;
    virtual std::uint32_t Close(WfSysHandle file) = 0;
    virtual std::uint32_t Size(WfSysHandle file, std::uint32_t* size) = 0;
};

// The backend in use: the platform's own unless a test swapped it.
SystemFiles& System();
// Puts a replacement in place (nullptr restores the platform's own); returns the previous one.
SystemFiles* SwapSystemFiles(SystemFiles* replacement);
// The platform's own backend, defined by the win32 or posix source.
SystemFiles& PlatformSystemFiles();
// Tells the system how many files the caller means to keep open (nothing to do on posix).
void SetSystemHandleCount(std::int32_t count);

}  // namespace kv::fileservices
