// The file calls on posix systems, for the native build. Posix has no share modes: the sharing
// bits of an open are accepted and have no effect here.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "fileservices/core/SystemFiles.h"

namespace kv::fileservices {
namespace {

// Serves the file layer's six system calls with posix descriptors. PlatformSystemFiles hands out
// one shared object without fields of its own; a WfSysHandle is simply the descriptor number, so
// Open produces it and the other calls cast it back until Close. A failing call leaves its output
// parameter unwritten and turns errno into a Win32 code through the table below, where the first
// match wins and an unlisted errno becomes 31.
std::uint32_t Win32ErrorFromErrno(int error) {
    struct Pair {
        int posix;
        std::uint32_t win32;
    };
    static constexpr Pair kPairs[] = {
        {ENOENT, kErrorFileNotFound},
        {ENOTDIR, 3},
        {EACCES, kErrorAccessDenied},
        {EPERM, kErrorAccessDenied},
        {EROFS, 19},
        {EBADF, kErrorInvalidHandle},
        {EEXIST, kErrorFileExists},
        {EINVAL, kErrorInvalidParameter},
        {EISDIR, kErrorAccessDenied},
        {ENOSPC, 112},
        {EINTR, kErrorSignalPending},
        {ENAMETOOLONG, 206},
        {EMFILE, 4},
    };
    for (const Pair& pair : kPairs) {
        if (pair.posix == error) return pair.win32;
    }
    return 31;  // a device attached to the system is not functioning: the generic failure
}

std::uint32_t LastErrno() {
    return Win32ErrorFromErrno(errno);
}

int Descriptor(WfSysHandle file) {
    return static_cast<int>(file);
}

// True for a regular file, which then reads blocking again; anything else is closed.
bool KeepRegular(int fd) {
    // On false the descriptor is already closed, so the caller must not close it again.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

class PosixSystemFiles final : public SystemFiles {
public:
    std::uint32_t Open(const char* path, const OpenSpec& spec, WfSysHandle* out) override {
        // Read and write together give O_RDWR, write alone O_WRONLY, and anything else O_RDONLY.
        int flags = spec.read && spec.write ? O_RDWR : spec.write ? O_WRONLY : O_RDONLY;
        if (!spec.mustExist) flags |= O_CREAT | O_TRUNC;
        // Without O_NONBLOCK, opening a FIFO waits for a writer.
        if (spec.regularOnly) flags |= O_NONBLOCK;
        // O_CLOEXEC keeps the descriptor out of programs started by exec; the process's umask
        // still narrows the 0666.
        const int fd = ::open(path, flags | O_CLOEXEC, 0666);
        if (fd < 0) return LastErrno();
        if (spec.regularOnly && !KeepRegular(fd)) return kErrorAccessDenied;
        *out = fd;
        return 0;
    }

    std::uint32_t Read(WfSysHandle file, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override {
        // End of file is a success with *done at 0, and fewer bytes than asked for is a success
        // too. An interrupted call is not repeated here: the caller gets kErrorSignalPending.
        const ssize_t got = ::read(Descriptor(file), buffer, count);
        if (got < 0) return LastErrno();
        *done = static_cast<std::uint32_t>(got);
        return 0;
    }

    std::uint32_t Write(WfSysHandle file, const void* buffer, std::uint32_t count,
                        std::uint32_t* done) override {
        // A short write also answers 0, so callers must compare *done with count.
        const ssize_t put = ::write(Descriptor(file), buffer, count);
        if (put < 0) return LastErrno();
        *done = static_cast<std::uint32_t>(put);
        return 0;
    }

    std::uint32_t Seek(WfSysHandle file, std::int32_t distance, int origin,
                       std::uint32_t* position) override {
        static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
        // origin indexes the table unchecked and must be 0, 1 or 2.
        const off_t at = ::lseek(Descriptor(file), distance, kWhence[origin]);
        if (at < 0) return LastErrno();
        *position = static_cast<std::uint32_t>(at);
        return 0;
    }

    std::uint32_t Close(WfSysHandle file) override {
        return ::close(Descriptor(file)) == 0 ? 0 : LastErrno();
    }

    std::uint32_t Size(WfSysHandle file, std::uint32_t* size) override {
        struct stat info {};
        if (::fstat(Descriptor(file), &info) != 0) return LastErrno();
        *size = static_cast<std::uint32_t>(info.st_size);
        return 0;
    }
};

}  // namespace

SystemFiles& PlatformSystemFiles() {
    // Built at the first call and kept until the process ends, so the reference stays valid for
    // callers.
    static PosixSystemFiles files;
    return files;
}

void SetSystemHandleCount(std::int32_t) {}

}  // namespace kv::fileservices
