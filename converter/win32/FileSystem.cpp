/*
 * Implements the same file access on Win32 calls. Paths are looked up and listed through the
 * find-file functions, while identity comes from an opened handle. RawFile stores its HANDLE as an
 * integer in handle_, with kNoHandle when closed; opening closes the previous file first. ReadAt
 * and WriteAt pass their offset with each call through At and loop until the whole range is done.
 */
#include "converter/FileSystem.h"

#include <algorithm>

#include "platform/win32/Handles.h"

namespace kv::converter {

namespace {

using platform::FileHandle;
using platform::FindHandle;

bool IsDirectory(const WIN32_FIND_DATAA& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE Handle(intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Splits the offset into the two halves the API takes: 0x100000010 becomes Offset 0x10 and
// OffsetHigh 1. The files are opened without the overlapped flag, so the calls still finish before
// they return.
OVERLAPPED At(uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = DWORD(offset);
    overlapped.OffsetHigh = DWORD(offset >> 32);
    return overlapped;
}

// Other programs may read, rename or delete a file while it is open here: a destination that
// is also a source is replaced while the source is still being read.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

// Reads the directory entry without opening the file, so one that another program holds
// exclusively is still found.
PathKind FindPath(const std::string& path) {
    WIN32_FIND_DATAA data{};
    FindHandle find(FindFirstFileA(path.c_str(), &data));
    if (!find) return PathKind::Missing;
    return IsDirectory(data) ? PathKind::Directory : PathKind::File;
}

// Devices, pipes and mailslots never appear in a directory listing.
bool ListDirectory(const std::string& directory, std::vector<DirectoryEntry>& entries) {
    entries.clear();
    const std::string pattern = directory + kPathSeparator + "*.*";
    WIN32_FIND_DATAA data{};
    FindHandle find(FindFirstFileA(pattern.c_str(), &data));
    if (!find) return false;
    // The first entry comes with the opening call, so it is stored before the next is asked for.
    // The pattern also matches names without a dot.
    do {
        entries.push_back({data.cFileName, IsDirectory(data)});
    } while (FindNextFileA(find.get(), &data));
    return true;
}

// Folds ASCII letters only, so "C:\Scan\A.TIF" and "c:\scan\a.tif" share a key. Other bytes and
// separators stay as they are.
std::string PathKey(const std::string& path) {
    std::string key = path;
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return key;
}

// Directories open only with backup semantics; junctions are followed like links on POSIX.
bool IdentifyPath(const std::string& path, FileId& id) {
    // Access 0 asks for metadata only, not for the contents.
    const FileHandle file(CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return false;
    // The volume serial number and the 64-bit file index together identify the file. The high half
    // is widened before the shift, which would otherwise push its bits out of 32.
    id = {info.dwVolumeSerialNumber, uint64_t(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return true;
}

bool RenameOver(const std::string& from, const std::string& to) {
    // Without the flag that allows copying, a move to another volume fails.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool RemoveFile(const std::string& path) {
    return DeleteFileA(path.c_str()) != FALSE;
}

bool RawFile::OpenForReading(const std::string& path) {
    Close();
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // Stored before the type check so that Close can release the handle if the check refuses it.
    handle_ = reinterpret_cast<intptr_t>(handle);
    // A device name ("COM1", "CON") opens too; only files on a disk are read.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        Close();
        return false;
    }
    return true;
}

bool RawFile::CreateNew(const std::string& path) {
    Close();
    // CREATE_NEW fails when the name exists, so no existing file is overwritten.
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<intptr_t>(handle);
    return true;
}

bool RawFile::ReadAt(uint64_t offset, void* data, size_t size, size_t& count) const {
    count = 0;
    while (count < size) {
        OVERLAPPED at = At(offset + count);
        DWORD got = 0;
        // The API takes a 32-bit length, so a request goes in pieces of at most 1 GiB; 5 GiB takes
        // at least five calls.
        const DWORD wanted = DWORD(std::min<size_t>(size - count, 1u << 30));
        if (!ReadFile(Handle(handle_), static_cast<char*>(data) + count, wanted, &got, &at)) {
            // Starting at or past the end is reported as an error with this code. It counts as
            // success, with count telling how much was read before it.
            return GetLastError() == ERROR_HANDLE_EOF;
        }
        if (got == 0) break;
        count += got;
    }
    return true;
}

bool RawFile::WriteAt(uint64_t offset, const void* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD put = 0;
        const DWORD wanted = DWORD(std::min<size_t>(size - done, 1u << 30));
        // A call that succeeds but writes nothing is treated as failure, so the loop cannot spin
        // without progress.
        if (!WriteFile(Handle(handle_), static_cast<const char*>(data) + done, wanted, &put, &at) ||
            put == 0) {
            return false;
        }
        done += put;
    }
    return true;
}

bool RawFile::Size(uint64_t& size) const {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(Handle(handle_), &value)) return false;
    size = uint64_t(value.QuadPart);
    return true;
}

bool RawFile::Close() {
    if (!IsOpen()) return true;
    const HANDLE handle = Handle(handle_);
    // Cleared before the handle is closed, so a second Close returns true and does nothing.
    handle_ = kNoHandle;
    return CloseHandle(handle) != FALSE;
}

}  // namespace kv::converter
