// The root of a path as the network-aware operations see it: "\\server\share\" for a path that
// begins with two backslashes, else "X:\" from its first character.
#pragma once

#include <string>

namespace kv::fileservices {

constexpr std::size_t kMaxPath = 260;

inline bool IsNetworkRoot(const std::string& root) {
    return root.size() >= 2 && root[0] == '\\' && root[1] == '\\';
}

// path must be neither null nor empty (the caller takes the current root for those).
inline std::string RootOfPath(const char* path) {
    std::string root = path;
    if (IsNetworkRoot(root)) {
        if (root.size() > kMaxPath) root.resize(kMaxPath);
    } else {
        root = std::string(1, root[0]) + ":";
    }
    if (root.back() != '\\') root += '\\';
    return root;
}

// The first two parts of a network path ("\\server\share"), or its drive ("X:").
inline std::string DriveOrShareOf(const std::string& directory) {
    if (!IsNetworkRoot(directory)) return directory.substr(0, 2);
    const std::size_t server = directory.find('\\', 2);
    if (server == std::string::npos) return directory;
    const std::size_t share = directory.find('\\', server + 1);
    return share == std::string::npos ? directory : directory.substr(0, share);
}

}  // namespace kv::fileservices
