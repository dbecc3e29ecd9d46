// Files on Windows.
#include "platform/File.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

namespace kv::platform {
namespace {

HANDLE AsHandle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

FileError LastError() {
    const DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = DWORD(offset);
    overlapped.OffsetHigh = DWORD(offset >> 32);
    return overlapped;
}

// One call moves at most this much.
constexpr std::size_t kLargestCall = std::size_t(1) << 30;

// Device names ("COM1", "CON", "LPT1.txt" in any folder) and the pipe namespace resolve to the
// "\\.\" device space. Opening a serial port may already wait for its line, so such names are
// refused before any open.
bool NamesDevice(const char* path) {
    char full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    return length > 0 && length < sizeof full && std::strncmp(full, "\\\\.\\", 4) == 0;
}

DWORD CreationOf(Creation creation) {
    switch (creation) {
        case Creation::CreateAlways:
            return CREATE_ALWAYS;
        case Creation::CreateNew:
            return CREATE_NEW;
        case Creation::OpenExisting:
            break;
    }
    return OPEN_EXISTING;
}

}  // namespace

FileError File::Open(const char* path, const OpenSpec& spec) {
    Close();
    if (spec.regularOnly && NamesDevice(path)) return ERROR_ACCESS_DENIED;
    const DWORD access = (spec.read ? GENERIC_READ : 0) | (spec.write ? GENERIC_WRITE : 0);
    const DWORD share = (spec.othersRead ? FILE_SHARE_READ : 0) |
                        (spec.othersWrite ? FILE_SHARE_WRITE : 0) |
                        (spec.othersDelete ? FILE_SHARE_DELETE : 0);
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (spec.randomAccess ? FILE_FLAG_RANDOM_ACCESS : 0);
    // A null security record: the handle is not inherited by child processes.
    FileHandle file;
    {
        ErrorModeGuard quiet;
        file.reset(
            CreateFileA(path, access, share, nullptr, CreationOf(spec.creation), flags, nullptr));
    }
    if (!file) return LastError();
    // A serial port, the console or a pipe opens like a file but may never answer a read.
    if (spec.regularOnly && GetFileType(file.get()) != FILE_TYPE_DISK) return ERROR_ACCESS_DENIED;
    file_ = reinterpret_cast<NativeFile>(file.release());
    return kFileOk;
}

FileError File::Close() {
    if (!IsOpen()) return kFileOk;
    return CloseHandle(AsHandle(release())) ? kFileOk : LastError();
}

FileError FileCalls::Read(void* data, std::uint32_t size, std::uint32_t* done) const {
    DWORD got = 0;
    const BOOL ok = ReadFile(AsHandle(file_), data, size, &got, nullptr);
    *done = got;
    return ok ? kFileOk : LastError();
}

FileError FileCalls::Write(const void* data, std::uint32_t size, std::uint32_t* done) const {
    DWORD put = 0;
    const BOOL ok = WriteFile(AsHandle(file_), data, size, &put, nullptr);
    *done = put;
    return ok ? kFileOk : LastError();
}

FileError FileCalls::Seek(std::int32_t distance, int origin, std::uint32_t* position) const {
    static constexpr DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    SetLastError(0);
    const DWORD at = SetFilePointer(AsHandle(file_), distance, nullptr, kMethods[origin]);
    // 0xFFFFFFFF is also a valid low half: only the error code tells a failure apart.
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != 0) return GetLastError();
    *position = at;
    return kFileOk;
}

FileError FileCalls::ReadAt(std::uint64_t offset, void* data, std::size_t size,
                            std::size_t* count) const {
    *count = 0;
    while (*count < size) {
        OVERLAPPED at = At(offset + *count);
        DWORD got = 0;
        const DWORD wanted = DWORD(std::min(size - *count, kLargestCall));
        if (!ReadFile(AsHandle(file_), static_cast<char*>(data) + *count, wanted, &got, &at)) {
            const FileError error = LastError();
            return error == ERROR_HANDLE_EOF ? kFileOk : error;
        }
        if (got == 0) break;
        *count += got;
    }
    return kFileOk;
}

FileError FileCalls::WriteAt(std::uint64_t offset, const void* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED at = At(offset + done);
        DWORD put = 0;
        const DWORD wanted = DWORD(std::min(size - done, kLargestCall));
        if (!WriteFile(AsHandle(file_), static_cast<const char*>(data) + done, wanted, &put, &at)) {
            return LastError();
        }
        if (put == 0) return ERROR_WRITE_FAULT;
        done += put;
    }
    return kFileOk;
}

FileError FileCalls::Size(std::uint64_t* size) const {
    LARGE_INTEGER value{};
    if (!GetFileSizeEx(AsHandle(file_), &value)) return LastError();
    *size = std::uint64_t(value.QuadPart);
    return kFileOk;
}

void ReserveFileHandles(std::int32_t count) {
    SetHandleCount(static_cast<UINT>(count));
}

}  // namespace kv::platform
