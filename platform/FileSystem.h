// Paths and directories as the batch converter walks them. Paths are plain 8-bit text in the
// platform's own code page and separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Other: FIFOs, devices and sockets, which are never read (a FIFO would block the batch).
enum class PathKind { Missing, File, Directory, Other };

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// Which file a path leads to: device and inode on POSIX, volume serial and file index on
// Windows. Two paths name the same file or directory when their identities are equal.
struct FileId {
    uint64_t volume = 0;
    uint64_t index = 0;
    bool operator==(const FileId& other) const {
        return volume == other.volume && index == other.index;
    }
};

struct FileIdHash {
    size_t operator()(const FileId& id) const {
        return std::hash<uint64_t>()(id.index * 31 + id.volume);
    }
};

// What the path names, the way a find-first-file lookup sees it.
PathKind FindPath(const std::string& path);

// Every entry of the directory ("." and ".." included where the platform reports them), in the
// platform's own order. False when the directory cannot be listed.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries);

// The text by which two paths of this platform name one file when they are equal: Windows
// ignores letter case (within ASCII, which is what names differ by in practice).
std::string PathKey(const std::string& path);

// False when the path leads nowhere.
bool IdentifyPath(const std::string& path, FileId& id);

// Renames over an existing destination in one step, so readers see the old file or the new one.
bool RenameOver(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// True for an existing file that is marked read-only (no write permission for anyone on POSIX,
// the read-only attribute on Windows): replacing it by a rename would bypass that mark.
bool IsReadOnlyFile(const std::string& path);

}  // namespace kv::platform
