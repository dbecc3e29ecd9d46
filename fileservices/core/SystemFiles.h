// The one seam between the file layer and the system's file calls (platform/File.h). Tests put
// their own backend in its place to make a call fail on demand.
// Every operation answers 0 on success or a Win32 error code (on every platform).
#pragma once

#include <cstdint>

#include "fileservices/FileLayer.h"
#include "platform/File.h"

namespace kv::fileservices {

// The error codes the layer itself produces or tests for.
using platform::kErrorAccessDenied;
using platform::kErrorCallNotImplemented;
using platform::kErrorDiskFull;
using platform::kErrorFileExists;
using platform::kErrorFileNotFound;
using platform::kErrorInvalidFunction;
using platform::kErrorInvalidHandle;
using platform::kErrorInvalidParameter;
using platform::kErrorIoPending;
using platform::kErrorNotEnoughMemory;
using platform::kErrorSharingViolation;
using platform::kErrorSignalPending;
using platform::kErrorTooManyOpenFiles;
using platform::OpenSpec;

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
// The platform's own backend.
SystemFiles& PlatformSystemFiles();

}  // namespace kv::fileservices
