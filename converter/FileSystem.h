#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The little the batch driver needs from the platform's file system. Paths are plain 8-bit text
// in the platform's own code page and separator.
namespace kv::converter {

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

// One open file. Reads and writes name their offset, so threads can share a file opened for
// reading without sharing a position.
class RawFile {
public:
    RawFile() = default;
    ~RawFile() { Close(); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    // Regular files only: a FIFO or device is refused without being waited on.
    bool OpenForReading(const std::string& path);
    // A new file, never one that exists already.
    bool CreateNew(const std::string& path);
    bool IsOpen() const { return handle_ != kNoHandle; }

    // false on a read error; a short count at the end of the file is not one.
    bool ReadAt(uint64_t offset, void* data, size_t size, size_t& count) const;
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    bool Size(uint64_t& size) const;
    // false when the platform reports that the data could not be kept.
    bool Close();

private:
    static constexpr intptr_t kNoHandle = -1;
    intptr_t handle_ = kNoHandle;
};

// Write failures on demand, as a full disk gives them: after `bytes` more bytes every write
// fails. A negative value lifts the limit. Shared by all threads.
void LimitWritesForTesting(int64_t bytes);
bool TakeWriteAllowance(size_t bytes);

}  // namespace kv::converter
