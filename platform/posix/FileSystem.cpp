// Paths and directories on posix systems.
#include "platform/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace kv::platform {

namespace {

// Answers each question about a path by asking the system afresh, keeping nothing between calls.
// Kind, identity and the read-only mark come from stat, which follows links and so describes the
// target, whereas renaming and removing act on the link itself. Listing a directory falls back on
// FindPath when an entry's own type doesn't settle whether it is a directory.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

PathKind KindOf(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return PathKind::Directory;
    return S_ISREG(info.st_mode) ? PathKind::File : PathKind::Other;
}

// Links are seen through, as a find-first-file lookup reports the target's kind.
bool IsDirectoryEntry(const std::string& directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    // Only links and file systems that report no type cost a stat per entry.
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    return FindPath(directory + kPathSeparator + entry.d_name) == PathKind::Directory;
}

}  // namespace

PathKind FindPath(const std::string& path) {
    struct stat info {};
    // Whatever makes stat fail, denied access included, counts as Missing.
    if (path.empty() || stat(path.c_str(), &info) != 0) return PathKind::Missing;
    return KindOf(info);
}

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
    if (!dir) return false;
    while (const dirent* entry = readdir(dir.get())) {
        entries.push_back({entry->d_name, IsDirectoryEntry(directory, *entry)});
    }
    return true;
}

// "a" and "./a" keep different keys; IdentifyPath sees them as one file.
std::string PathKey(const std::string& path) {
    return path;
}

bool IdentifyPath(const std::string& path, FileId& id) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Inode numbers are unique only within one device, hence the pair.
    id = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
    return true;
}

bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    // Mode 0444 gives true and 0644 false, whoever runs the program.
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace kv::platform
