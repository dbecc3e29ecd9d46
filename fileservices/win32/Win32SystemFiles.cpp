// The file calls on Windows.
#include <cstring>

#include "fileservices/core/SystemFiles.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices {

using platform::ErrorModeGuard;
using platform::FileHandle;

namespace {

HANDLE AsHandle(WfSysHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

std::uint32_t LastSystemError() {
    const DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

// Device names ("COM1", "CON", "LPT1.txt" in any folder) and the pipe namespace resolve to the
// "\\.\" device space. Opening a serial port may already wait for its line, so such names are
// refused before any open.
bool NamesDevice(const char* path) {
    char full[MAX_PATH + 1] = {};
    const DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    return length > 0 && length < sizeof full && std::strncmp(full, "\\\\.\\", 4) == 0;
}

class Win32SystemFiles final : public SystemFiles {
public:
    std::uint32_t Open(const char* path, const OpenSpec& spec, WfSysHandle* out) override {
        if (spec.regularOnly && NamesDevice(path)) return ERROR_ACCESS_DENIED;
        const DWORD access = (spec.read ? GENERIC_READ : 0) | (spec.write ? GENERIC_WRITE : 0);
        const DWORD share =
            (spec.othersRead ? FILE_SHARE_READ : 0) | (spec.othersWrite ? FILE_SHARE_WRITE : 0);
        const DWORD creation = spec.mustExist ? OPEN_EXISTING : CREATE_ALWAYS;
        // A null security record: the handle is not inherited by child processes.
        FileHandle file;
        {
            ErrorModeGuard quiet;
            file.reset(CreateFileA(path, access, share, nullptr, creation,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr));
        }
        if (!file) return LastSystemError();
        // A serial port, the console or a pipe opens like a file but may never answer a read.
        if (spec.regularOnly && GetFileType(file.get()) != FILE_TYPE_DISK) {
            return ERROR_ACCESS_DENIED;
        }
        *out = reinterpret_cast<WfSysHandle>(file.release());
        return 0;
    }

    std::uint32_t Read(WfSysHandle file, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override {
        DWORD got = 0;
        const BOOL ok = ReadFile(AsHandle(file), buffer, count, &got, nullptr);
        *done = got;
        return ok ? 0 : LastSystemError();
    }

    std::uint32_t Write(WfSysHandle file, const void* buffer, std::uint32_t count,
                        std::uint32_t* done) override {
        DWORD put = 0;
        const BOOL ok = WriteFile(AsHandle(file), buffer, count, &put, nullptr);
        *done = put;
        return ok ? 0 : LastSystemError();
    }

    std::uint32_t Seek(WfSysHandle file, std::int32_t distance, int origin,
                       std::uint32_t* position) override {
        static constexpr DWORD kMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
        SetLastError(0);
        const DWORD at = SetFilePointer(AsHandle(file), distance, nullptr, kMethods[origin]);
        // 0xFFFFFFFF is also a valid low half: only the error code tells a failure apart.
        if (at == INVALID_SET_FILE_POINTER && GetLastError() != 0) return GetLastError();
        *position = at;
        return 0;
    }

    std::uint32_t Close(WfSysHandle file) override {
        return CloseHandle(AsHandle(file)) ? 0 : LastSystemError();
    }

    std::uint32_t Size(WfSysHandle file, std::uint32_t* size) override {
        SetLastError(0);
        const DWORD low = GetFileSize(AsHandle(file), nullptr);
        if (low == INVALID_FILE_SIZE && GetLastError() != 0) return GetLastError();
        *size = low;
        return 0;
    }
};

}  // namespace

SystemFiles& PlatformSystemFiles() {
    static Win32SystemFiles files;
    return files;
}

void SetSystemHandleCount(std::int32_t count) {
    SetHandleCount(static_cast<UINT>(count));
}

}  // namespace kv::fileservices
