// The one owner of an open file on every platform, and the errors its calls report.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::platform {

// 0 for success, else the system's reason as a Win32 error code on every platform: the posix
// backend translates errno, so callers and the host see one set of numbers.
using FileError = std::uint32_t;

enum : FileError {
    kFileOk = 0,
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorWriteProtect = 19,
    kErrorGenFailure = 31,
    kErrorSharingViolation = 32,
    kErrorHandleEof = 38,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorCallNotImplemented = 120,
    kErrorSignalPending = 162,
    kErrorFilenameTooLong = 206,
    kErrorIoPending = 997,
};

// A HANDLE on win32, a descriptor on posix.
using NativeFile = std::intptr_t;
constexpr NativeFile kNoFile = -1;

enum class Creation {
    OpenExisting,
    CreateAlways,  // a new file, or an existing one emptied
    CreateNew,     // a new file, never one that exists already
};

struct OpenSpec {
    bool read = false;
    bool write = false;
    // What other openers may do meanwhile (posix has no share modes: no effect there).
    bool othersRead = false;
    bool othersWrite = false;
    bool othersDelete = false;
    Creation creation = Creation::OpenExisting;
    // Anything but a regular disk file (a device, a pipe, a FIFO) is refused with access denied,
    // and opening it does not wait for a peer.
    bool regularOnly = false;
    // A hint that reads jump about (Windows then reads no further ahead than asked).
    bool randomAccess = false;

    // A file written from its start: made, or emptied when it exists; others may read and
    // write it meanwhile.
    static OpenSpec Rewrite() {
        OpenSpec spec;
        spec.read = spec.write = spec.othersRead = spec.othersWrite = true;
        spec.creation = Creation::CreateAlways;
        return spec;
    }
};

// The calls on an open file, for a file that someone else owns (a handle table) as for our own.
// The handle is never inherited by child processes. No system error box ever appears.
class FileCalls {
public:
    explicit FileCalls(NativeFile file = kNoFile) : file_(file) {}

    bool IsOpen() const { return file_ != kNoFile; }
    NativeFile get() const { return file_; }

    // At the file's position, which moves on. `done` is what was moved, even on a failure.
    FileError Read(void* data, std::uint32_t size, std::uint32_t* done) const;
    FileError Write(const void* data, std::uint32_t size, std::uint32_t* done) const;
    // All of it at the position, or an error.
    FileError WriteAll(const void* data, std::uint32_t size) const;
    // origin: 0 start, 1 current, 2 end. The new position is the low 32 bits.
    FileError Seek(std::int32_t distance, int origin, std::uint32_t* position) const;

    // At an offset, so threads may share a file opened for reading. Where the position is
    // afterwards differs (Windows moves it, posix does not): use one way of reading a file.
    // A short count at the end of the file is no error.
    FileError ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t* count) const;
    // All of it, or an error.
    FileError WriteAt(std::uint64_t offset, const void* data, std::size_t size) const;
    FileError Size(std::uint64_t* size) const;

protected:
    NativeFile file_;
};

class File : public FileCalls {
public:
    File() = default;
    explicit File(NativeFile adopted) : FileCalls(adopted) {}
    File(File&& other) noexcept : FileCalls(other.release()) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Close();
            file_ = other.release();
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { Close(); }

    // Opens `path` as asked, closing any file held before.
    FileError Open(const char* path, const OpenSpec& spec);
    // The error the system gave for keeping the data (a full disk may only tell here).
    FileError Close();
    // Hands the file over to someone else, who will close it (with CloseFile).
    NativeFile release() {
        const NativeFile file = file_;
        file_ = kNoFile;
        return file;
    }
};

inline FileError FileCalls::WriteAll(const void* data, std::uint32_t size) const {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        std::uint32_t done = 0;
        if (const FileError error = Write(bytes, size, &done)) return error;
        if (done == 0) return kErrorDiskFull;
        bytes += done;
        size -= done;
    }
    return kFileOk;
}

// Closes a file that was handed over.
inline FileError CloseFile(NativeFile file) {
    return File(file).Close();
}

// Tells the system how many files the caller means to keep open (nothing to do on posix).
void ReserveFileHandles(std::int32_t count);

}  // namespace kv::platform
