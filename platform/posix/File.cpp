// Files on posix systems: errno translated into the Win32 codes callers test for.
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kv::platform {
namespace {

// Works straight on descriptors, with no buffering of its own. Opening turns the request into
// flags, gives the new descriptor to a local File so that an early return closes it, and moves it
// into the caller's object only once it is accepted. A failed system call is translated through
// LastError, which has to run before another call can change errno. Read, Write and Seek share the
// descriptor's position, while ReadAt and WriteAt carry their own offset and leave that position
// alone.
FileError FromErrno(int error) {
    struct Pair {
        int posix;
        FileError win32;
    };
    // ENOENT also covers a missing folder along the path, so that case answers 2 as well; 3 means
    // that a component exists but is no directory.
    static constexpr Pair kPairs[] = {
        {ENOENT, kErrorFileNotFound},     {ENOTDIR, kErrorPathNotFound},
        {EACCES, kErrorAccessDenied},     {EPERM, kErrorAccessDenied},
        {EROFS, kErrorWriteProtect},      {EBADF, kErrorInvalidHandle},
        {EEXIST, kErrorFileExists},       {EINVAL, kErrorInvalidParameter},
        {EISDIR, kErrorAccessDenied},     {ENOSPC, kErrorDiskFull},
        {EINTR, kErrorSignalPending},     {ENAMETOOLONG, kErrorFilenameTooLong},
        {EMFILE, kErrorTooManyOpenFiles},
    };
    for (const Pair& pair : kPairs) {
        if (pair.posix == error) return pair.win32;
    }
    // Still nonzero, so an errno outside the table can't pass for success.
    return kErrorGenFailure;
}

FileError LastError() {
    return FromErrno(errno);
}

int Descriptor(NativeFile file) {
    return static_cast<int>(file);
}

int FlagsOf(const OpenSpec& spec) {
    // A spec that asks for neither reading nor writing opens for reading.
    int flags = spec.read && spec.write ? O_RDWR : spec.write ? O_WRONLY : O_RDONLY;
    if (spec.creation == Creation::CreateAlways) flags |= O_CREAT | O_TRUNC;
    // O_EXCL makes an existing file fail with EEXIST, which callers see as 80.
    if (spec.creation == Creation::CreateNew) flags |= O_CREAT | O_EXCL;
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    if (spec.regularOnly) flags |= O_NONBLOCK;
    // Set within the open itself, so a child started by another thread can't inherit the
    // descriptor in between.
    return flags | O_CLOEXEC;
}

// True for a regular file, which then reads blocking again.
bool IsRegular(int fd) {
    struct stat info {};
    // Asks the open descriptor rather than the path, which may name another file by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return true;
}

}  // namespace

FileError File::Open(const char* path, const OpenSpec& spec) {
    Close();
    // The mode counts only for a file being created, and the umask narrows it: 022 leaves 0644.
    const int fd = ::open(path, FlagsOf(spec), 0666);
    if (fd < 0) return LastError();
    File opened(fd);
    if (spec.regularOnly && !IsRegular(fd)) return kErrorAccessDenied;
    *this = std::move(opened);
    return kFileOk;
}

FileError File::Close() {
    if (!IsOpen()) return kFileOk;
    // release() empties the object before the close, so even after a failure the destructor won't
    // close a number that may already belong to another file.
    return ::close(Descriptor(release())) == 0 ? kFileOk : LastError();
}

// A single read, which may come up short; success with 0 bytes for a nonzero size means the end of
// the file.
FileError FileCalls::Read(void* data, std::uint32_t size, std::uint32_t* done) const {
    *done = 0;
    const ssize_t got = ::read(Descriptor(file_), data, size);
    if (got < 0) return LastError();
    *done = static_cast<std::uint32_t>(got);
    return kFileOk;
}

FileError FileCalls::Write(const void* data, std::uint32_t size, std::uint32_t* done) const {
    *done = 0;
    const ssize_t put = ::write(Descriptor(file_), data, size);
    if (put < 0) return LastError();
    *done = static_cast<std::uint32_t>(put);
    return kFileOk;
}

FileError FileCalls::Seek(std::int32_t distance, int origin, std::uint32_t* position) const {
    static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // `origin` indexes the table unchecked, so it must be 0, 1 or 2.
    const off_t at = ::lseek(Descriptor(file_), distance, kWhence[origin]);
    if (at < 0) return LastError();
    *position = static_cast<std::uint32_t>(at);
    return kFileOk;
}

FileError FileCalls::ReadAt(std::uint64_t offset, void* data, std::size_t size,
                            std::size_t* count) const {
    *count = 0;
    while (*count < size) {
        // If 4 of 10 bytes wanted at offset 100 arrive, the next round asks for 6 at 104.
        const ssize_t got = ::pread(Descriptor(file_), static_cast<char*>(data) + *count,
                                    size - *count, off_t(offset + *count));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return LastError();
        if (got == 0) break;
        *count += std::size_t(got);
    }
    return kFileOk;
}

FileError FileCalls::WriteAt(std::uint64_t offset, const void* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(Descriptor(file_), static_cast<const char*>(data) + done,
                                     size - done, off_t(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return LastError();
        // Without this, a write that moves nothing would loop forever.
        if (put == 0) return kErrorDiskFull;
        done += std::size_t(put);
    }
    return kFileOk;
}

FileError FileCalls::Size(std::uint64_t* size) const {
    struct stat info {};
    if (::fstat(Descriptor(file_), &info) != 0) return LastError();
    *size = std::uint64_t(info.st_size);
    return kFileOk;
}

void ReserveFileHandles(std::int32_t) {}

}  // namespace kv::platform
