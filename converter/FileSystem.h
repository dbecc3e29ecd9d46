#pragma once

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

enum class PathKind { Missing, File, Directory };

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

// What the path names, the way a find-first-file lookup sees it.
PathKind FindPath(const std::string& path);

// Every entry of the directory ("." and ".." included where the platform reports them), in the
// platform's own order. False when the directory cannot be listed.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries);

}  // namespace kv::converter
