#include "converter/FileSystem.h"

#include "KvWindows.h"

namespace kv::converter {

namespace {

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (Valid()) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

bool IsDirectory(const WIN32_FIND_DATAA& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

PathKind FindPath(const std::string& path) {
    WIN32_FIND_DATAA data{};
    FindHandle find(FindFirstFileA(path.c_str(), &data));
    if (!find.Valid()) return PathKind::Missing;
    return IsDirectory(data) ? PathKind::Directory : PathKind::File;
}

bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::string pattern = directory + kPathSeparator + "*.*";
    WIN32_FIND_DATAA data{};
    FindHandle find(FindFirstFileA(pattern.c_str(), &data));
    if (!find.Valid()) return false;
    do {
        entries.push_back({data.cFileName, IsDirectory(data)});
    } while (FindNextFileA(find.Get(), &data));
    return true;
}

}  // namespace kv::converter
