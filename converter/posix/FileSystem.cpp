/*
 * Implements the converter's file access on POSIX calls. The free functions look up, list,
 * identify, rename and remove paths, and report failure by their return value. RawFile keeps a
 * descriptor in handle_, with kNoHandle when closed; opening closes the previous file first, and
 * reads and writes name their own offset, so no file position is shared between calls.
 */
#include "converter/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace kv::converter {

namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

PathKind KindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return PathKind::Directory;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

// Links are seen through, as a find-first-file lookup reports the target's kind.
bool IsDirectoryEntry(const std::string& directory, const dirent& entry) {
    // Most entries are settled by the type readdir gives, without a stat. Only links and file
    // systems that report no type need the lookup, and a dangling link then counts as no
    // directory.
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    return FindPath(directory + kPathSeparator + entry.d_name) == PathKind::Directory;
}

int Descriptor(intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

PathKind FindPath(const std::string& path) {
    struct stat info {};
    if (path.empty() || stat(path.c_str(), &info) != 0) return PathKind::Missing;
    return KindOf(info);
}

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
    // The list is emptied even when the directory cannot be opened. The "." and ".." entries are
    // passed on like the others.
    entries.clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        entries.push_back({entry->d_name, IsDirectoryEntry(directory, *entry)});
    }
    return true;
}

// Names that differ in case are different files here, so the path is its own key.
std::string PathKey(const std::string& path) {
    return path;
}

// Device and inode together name a file, so hard links and symbolic links to it give the same id.
bool IdentifyPath(const std::string& path, FileId& id) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    id = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
    return true;
}

// An existing target is replaced in one step; a rename across file systems fails.
bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool RawFile::OpenForReading(const std::string& path) {
    Close();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    handle_ = fd;
    struct stat info {};
    // Checks the opened descriptor rather than the path, so the answer is about the very file that
    // will be read. Directories open for reading too and are refused here.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        return false;
    }
    return true;
}

bool RawFile::CreateNew(const std::string& path) {
    Close();
    // O_EXCL makes this fail if the name exists, so no existing file is overwritten.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    handle_ = fd;
    return true;
}

// The end of the file is not an error: reading 20 bytes at offset 90 of a 100-byte file returns
// true with count 10.
bool RawFile::ReadAt(uint64_t offset, void* data, size_t size, size_t& count) const {
    count = 0;
    while (count < size) {
        const ssize_t got = pread(Descriptor(handle_), static_cast<char*>(data) + count,
                                  size - count, off_t(offset + count));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        count += size_t(got);
    }
    return true;
}

bool RawFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t put = pwrite(Descriptor(handle_), static_cast<const char*>(data) + done,
                                   size - done, off_t(offset + done));
        if (put < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as failure, as repeating it could loop forever.
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

bool RawFile::Size(uint64_t& size) const {
    struct stat info {};
    if (fstat(Descriptor(handle_), &info) != 0) return false;
    size = uint64_t(info.st_size);
    return true;
}

bool RawFile::Close() {
    if (!IsOpen()) return true;
    const int fd = Descriptor(handle_);
    // Forgotten before close, so a failed close is not tried again on a number that may already
    // belong to another file.
    handle_ = kNoHandle;
    return close(fd) == 0;
}

}  // namespace kv::converter
