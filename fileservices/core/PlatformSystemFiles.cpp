// The layer's file calls on the platform's files.
#include "fileservices/core/SystemFiles.h"

namespace kv::fileservices {
namespace {

using platform::File;
using platform::FileCalls;

// Holds no state of its own: each call works on the system handle passed in, and errors go back as
// system codes for the layer to record.
class PlatformFiles final : public SystemFiles {
public:
    std::uint32_t Open(const char* path, const OpenSpec& spec, WfSysHandle* out) override {
        // Owns the new handle until release() hands it over, so the handle outlives this function
        // and is closed through Close. On failure the caller's variable is not written.
        File file;
        if (const std::uint32_t error = file.Open(path, spec)) return error;
        *out = file.release();
        return 0;
    }
    std::uint32_t Read(WfSysHandle file, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override {
        return FileCalls(file).Read(buffer, count, done);
    }
    std::uint32_t Write(WfSysHandle file, const void* buffer, std::uint32_t count,
                        std::uint32_t* done) override {
        return FileCalls(file).Write(buffer, count, done);
    }
    std::uint32_t Seek(WfSysHandle file, std::int32_t distance, int origin,
                       std::uint32_t* position) override {
        return FileCalls(file).Seek(distance, origin, position);
    }
    std::uint32_t Close(WfSysHandle file) override { return platform::CloseFile(file); }
    std::uint32_t Size(WfSysHandle file, std::uint32_t* size) override {
        // A file of 4 GiB plus 10 bytes is reported as 10.
        std::uint64_t whole = 0;
        const std::uint32_t error = FileCalls(file).Size(&whole);
        // The layer's sizes are 32-bit: the low half, as the system's own call gives it.
        if (error == 0) *size = static_cast<std::uint32_t>(whole);
        return error;
    }
};

}  // namespace

// One shared object, built on first use and kept until the program ends, so pointers to it from
// SwapSystemFiles stay valid.
SystemFiles& PlatformSystemFiles() {
    static PlatformFiles files;
    return files;
}

}  // namespace kv::fileservices
