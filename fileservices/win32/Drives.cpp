// Current directory and drive, directories, drive types and readiness.
#include <direct.h>

#include <cerrno>
#include <string>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/PathRoot.h"
#include "fileservices/win32/CurrentDirectory.h"
#include "fileservices/win32/PathRules.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace kv::fileservices {

// Reads and changes the process's current directory and drive, creates and removes directories,
// and reports drive types and volume flags. The state behind it belongs to the process: one
// current directory, plus a variable such as "=C:" for each drive's own directory, which the
// run-time library consults. SetCurDir therefore updates both, and the readiness test changes the
// drive under a guard that returns to the old directory. Drive changes report through errno, while
// direct system calls report through the Win32 last error, so recorded codes come from either set.
std::string CurrentDirectory() {
    std::string directory(MAX_PATH, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), &directory[0]);
    // When the buffer is too small the answer is the size needed, terminator included; on success
    // it is the length without it, hence always below the buffer size. The second test catches a
    // directory that grew between the calls. A failure answers 0 and ends as an empty string.
    if (length >= directory.size()) {
        directory.resize(length);
        length = GetCurrentDirectoryA(length, &directory[0]);
        if (length >= directory.size()) return {};
    }
    directory.resize(length);
    return directory;
}

std::string CurrentDriveOrShare() {
    const std::string directory = CurrentDirectory();
    if (directory.size() < 2) return {};
    return DriveOrShareOf(directory);
}

}  // namespace kv::fileservices

namespace {

int DriveNumber(char letter) {
    const char upper = UpperLetter(letter);
    // 'A' or 'a' gives 1 and 'C' gives 3. Failure is -1 because 0 means the current drive to
    // _getdcwd.
    return (upper >= 'A' && upper <= 'Z') ? upper - 'A' + 1 : -1;
}

// Makes the drive current with the run-time library, which also keeps each drive's directory.
bool ChangeDrive(char letter) {
    const int number = DriveNumber(letter);
    if (number < 0) {
        // WF_bSetDrive records errno after a failure, so it must be set here, where no library
        // call has done so.
        errno = EINVAL;
        return false;
    }
    ErrorModeGuard quiet;
    return _chdrive(number) == 0;
}

std::uint16_t VolumeFlags(const char* root) {
    DWORD maxComponent = 0;
    DWORD systemFlags = 0;
    if (!GetVolumeInformationA(root, nullptr, 0, nullptr, &maxComponent, &systemFlags, nullptr,
                               0)) {
        return 0;
    }
    std::uint16_t flags = 0;
    if (systemFlags & FILE_UNICODE_ON_DISK) flags |= 1;
    if (systemFlags & FILE_CASE_SENSITIVE_SEARCH) flags |= 2;
    if (systemFlags & FILE_CASE_PRESERVED_NAMES) flags |= 4;
    // A volume with all three system flags and a component limit of 255 gives 1 + 2 + 4 + 8 = 15.
    if (maxComponent > 12) flags |= 8;
    return flags;
}

WfBool SetCurDir(char* path) {
    if (!PathGiven(path)) return 0;
    // Trailing spaces are cut in the caller's own buffer, which must be writable: "C:\Data  "
    // comes back as "C:\Data".
    std::size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] == ' ') path[--length] = '\0';
    ErrorModeGuard quiet;
    if (!SetCurrentDirectoryA(path)) return RecordOutcome(FALSE);
    // The run-time library finds each drive's own directory in these variables.
    const std::string now = CurrentDirectory();
    // After moving to "C:\Data" the variable "=C:" holds "C:\Data". A share has no letter and so
    // no variable.
    if (now.size() >= 2 && now[1] == ':') {
        const char variable[] = {'=', UpperLetter(now[0]), ':', '\0'};
        SetEnvironmentVariableA(variable, now.c_str());
    }
    ClearError();
    return 1;
}

WfBool CreateDir(const char* path) {
    if (!PathGiven(path)) return 0;
    ErrorModeGuard quiet;
    // The first call only asks for the size, terminator included. The second returns the length
    // without it, so a result of needed or more means the full path grew in between, and it is
    // refused.
    const DWORD needed = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (needed == 0) return RecordOutcome(FALSE);
    std::string full(needed, '\0');
    const DWORD length = GetFullPathNameA(path, needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return RecordOutcome(FALSE);
    full.resize(length);
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, FALSE};
    return RecordOutcome(CreateDirectoryA(full.c_str(), &security));
}

}  // namespace

namespace kv::fileservices {

std::uint16_t DriveTypeOfRoot(const char* root, std::uint16_t* outFlags) {
    ErrorModeGuard quiet;
    const auto type = static_cast<std::uint16_t>(GetDriveTypeA(root));
    // For types 0 and 1 *outFlags keeps whatever the caller had in it.
    if (type > 1 && outFlags) {
        *outFlags = VolumeFlags(root);  // 0 when the volume cannot be asked
    }
    return type;
}

}  // namespace kv::fileservices

extern "C" {

WfBool KV_STDCALL WF_bGetCurDir(char drive, char* buffer, std::uint16_t size) {
    if (!buffer || size == 0) {
        RecordError(EINVAL);
        return 0;
    }
    // A drive of 0 asks for the current drive; other values must be letters.
    const int number = drive == 0 ? 0 : DriveNumber(drive);
    ErrorModeGuard quiet;
    if (number < 0 || !_getdcwd(number, buffer, size)) {
        // The code recorded is an errno value, also when the buffer is too small for the
        // directory. The buffer is emptied only afterwards.
        RecordError(number < 0 ? EINVAL : errno);
        buffer[0] = '\0';
        return 0;
    }
    ClearError();
    return 1;
}

WfBool KV_STDCALL WF_bSetCurDir(char* path) {
    return GuardBoundary<WfBool>(0, [&] { return SetCurDir(path); });
}

char KV_STDCALL WF_cGetDrive(void) {
    return GuardBoundary<char>('\0', [] {
        const std::string directory = CurrentDirectory();
        // Answers '\0' when the current directory is on a share or cannot be read.
        return (directory.size() >= 2 && directory[1] == ':') ? UpperLetter(directory[0]) : '\0';
    });
}

WfBool KV_STDCALL WF_bSetDrive(char drive) {
    if (ChangeDrive(drive)) return 1;
    RecordError(errno);
    return 0;
}

WfBool KV_STDCALL WF_bIsDriveReady(char drive) {
    return GuardBoundary<WfBool>(0, [&] {
        // Ready means the drive can be made current. The guard goes back afterwards, and a failure
        // answers 0 without recording an error.
        CurrentDirectoryGuard back;
        return ChangeDrive(drive) ? 1 : 0;
    });
}

std::uint16_t KV_STDCALL WF_wDriveType(char drive, std::uint16_t* outFlags) {
    const char root[] = {UpperLetter(drive), ':', '\\', '\0'};
    return DriveTypeOfRoot(root, outFlags);
}

WfBool KV_STDCALL WF_bCreateDir(const char* path) {
    return GuardBoundary<WfBool>(0, [&] { return CreateDir(path); });
}

WfBool KV_STDCALL WF_bRemoveDir(const char* path) {
    if (!PathGiven(path)) return 0;
    ErrorModeGuard quiet;
    // Removes only an empty directory; one with contents fails with the system's error.
    return RecordOutcome(RemoveDirectoryA(path));
}

}  // extern "C"
