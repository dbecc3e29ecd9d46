// Disk figures and network roots: free and total space, drive types and current directories of
// paths that may name a share ("\\server\share\...") instead of a drive.
#include <string>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/PathRoot.h"
#include "fileservices/core/TextCopy.h"
#include "fileservices/win32/CurrentDirectory.h"
#include "fileservices/win32/PathRules.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace {

// Measures disks and handles current directories for paths that may start with a drive letter or
// with a share. Each entry point first reduces its path to a root, taking the current directory's
// root when the path is null or empty. Drive roots then go to the single-letter functions or a
// plain query, while shares are queried directly, through a temporarily connected letter, or by
// making them current. Figures are collected in a DiskFigures and turned into the requested kind
// at the end. Failures are mostly told through the recorded last error, and the process-wide
// current directory is shared state that some calls change and put back.
constexpr double kNoValue = -1.0;

// Only one query fills this: after the 64-bit one the four cluster fields stay 0, and have64 tells
// ValueOfKind which part to use.
struct DiskFigures {
    bool have64 = false;
    ULONGLONG freeToCaller = 0;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
};

// Older kernels lack the 64-bit query: it is looked up by name at each call.
bool Query64(const char* root, DiskFigures* figures) {
    using Query = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto query = kernel ? reinterpret_cast<Query>(reinterpret_cast<void*>(
                                    GetProcAddress(kernel, "GetDiskFreeSpaceExA")))
                              : nullptr;
    ULARGE_INTEGER available, total, free;
    // Only the first figure is used: the bytes this caller may still use, which a quota can make
    // smaller than the free space of the whole volume.
    if (!query || !query(root, &available, &total, &free)) return false;
    figures->have64 = true;
    figures->freeToCaller = available.QuadPart;
    return true;
}

bool QueryClusters(const char* root, DiskFigures* figures) {
    return GetDiskFreeSpaceA(root, &figures->sectorsPerCluster, &figures->bytesPerSector,
                             &figures->freeClusters, &figures->totalClusters) != 0;
}

bool QueryRoot(const char* root, std::uint16_t kind, DiskFigures* figures) {
    // The 64-bit query yields free bytes only, so kinds other than 0 go straight to the cluster
    // query; kind 0 falls back to it.
    return (kind == 0 && Query64(root, figures)) || QueryClusters(root, figures);
}

// A share the system cannot measure directly: borrow a free drive letter for it.
bool QueryThroughLetter(const std::string& root, const char* password, DiskFigures* figures) {
    std::string remote = root;
    // A network connection is made to "\\server\share" without the closing backslash that a root
    // carries.
    if (remote.size() > 2 && remote.back() == '\\') remote.pop_back();
    // Letters E to Z are tried in turn, and any refusal, such as a letter in use, moves on to the
    // next. The first connection that succeeds decides the result, even if its query then fails.
    for (char letter = 'E'; letter <= 'Z'; ++letter) {
        char local[] = {letter, ':', '\0'};
        NETRESOURCEA resource = {};
        resource.dwType = RESOURCETYPE_DISK;
        resource.lpLocalName = local;
        resource.lpRemoteName = &remote[0];
        if (WNetAddConnection2A(&resource, password, nullptr, 0) != NO_ERROR) continue;
        const bool ok = QueryClusters(local, figures);
        // Must run before the return, whatever the query gave, or the letter would stay connected.
        // TRUE drops the connection even if files are open on it.
        WNetCancelConnection2A(local, 0, TRUE);
        return ok;
    }
    return false;
}

double ValueOfKind(const DiskFigures& f, std::uint16_t kind) {
    // Computed as double because the product can exceed 32 bits: 8 sectors of 512 bytes make 4096
    // per cluster, and 2,000,000 free clusters make 8,192,000,000 bytes.
    const double clusterBytes = static_cast<double>(f.sectorsPerCluster) * f.bytesPerSector;
    switch (kind) {
        case 0:
            return f.have64 ? static_cast<double>(f.freeToCaller) : clusterBytes * f.freeClusters;
        case 1:
            return clusterBytes * f.totalClusters;
        case 2:
            return f.bytesPerSector;
        case 3:
            return f.sectorsPerCluster;
        case 4:
            return f.totalClusters;
        default:
            return kNoValue;
    }
}

// The root of the path, or of the current directory when no path is given; empty on failure.
std::string RootOrCurrent(const char* path) {
    if (path && *path) return RootOfPath(path);
    const std::string current = CurrentDriveOrShare();
    return current.empty() ? current : RootOfPath(current.c_str());
}

// The root of the path, or of the current directory; on failure the reason is recorded.
std::string RootOrFail(const char* path) {
    const std::string root = RootOrCurrent(path);
    // The fallback code keeps a failure from being recorded as error 0.
    if (root.empty()) RecordError(GetLastError() ? GetLastError() : ERROR_INVALID_DRIVE);
    return root;
}

// A share asked directly, then through a borrowed letter; the direct query's error is the one
// kept, as it says what is wrong with the share itself.
bool QueryShare(const std::string& root, const char* password, std::uint16_t kind,
                DiskFigures* figures) {
    if (QueryRoot(root.c_str(), kind, figures)) return true;
    // Saved now, because the connection calls behind QueryThroughLetter can overwrite the last
    // error.
    const DWORD error = GetLastError();
    if (QueryThroughLetter(root, password, figures)) return true;
    RecordError(error ? error : ERROR_BAD_NETPATH);
    return false;
}

WfBool InfoDisk(const char* path, const char* password, std::uint16_t kind, double* outValue) {
    double unused;
    double& value = outValue ? *outValue : unused;
    value = kNoValue;
    const std::string root = RootOrFail(path);
    if (root.empty()) return 0;
    DiskFigures figures;
    ErrorModeGuard quiet;
    if (IsNetworkRoot(root)) {
        if (!QueryShare(root, password, kind, &figures)) return 0;
    } else {
        const char letter = UpperLetter(root[0]);
        if (letter < 'A' || letter > 'Z') {
            RecordError(ERROR_INVALID_DRIVE);
            // A root that is neither a share nor a letter from A to Z answers -1, not 0; callers
            // that test only for nonzero must look at the value as well.
            return -1;
        }
        const char driveRoot[] = {letter, ':', '\\', '\0'};
        if (!QueryRoot(driveRoot, kind, &figures)) return RecordOutcome(FALSE);
    }
    value = ValueOfKind(figures, kind);
    ClearError();
    return 1;
}

std::int32_t ClampedDiskValue(const char* path, const char* password, std::uint16_t kind) {
    double value = kNoValue;
    // The -1 answer for a bad letter passes this test, but value is still kNoValue then, so the
    // cast below returns -1 too.
    if (!InfoDisk(path, password, kind, &value)) return -1;
    // Larger figures are capped before the cast, which could not represent them: 3,221,225,472
    // free bytes are returned as 2147483647.
    if (value > 2147483647.0) return 2147483647;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" {

WfBool KV_STDCALL WF_bInfoDisk(const char* path, const char* password, std::uint16_t kind,
                               double* outValue) {
    return GuardBoundary<WfBool>(0, [&] { return InfoDisk(path, password, kind, outValue); });
}

std::int32_t KV_STDCALL WF_lDiskFree(char drive, std::uint16_t kind) {
    // A drive of 0 makes this an empty path, which selects the root of the current directory.
    const char path[] = {drive, '\0'};
    return GuardBoundary<std::int32_t>(-1, [&] { return ClampedDiskValue(path, nullptr, kind); });
}

std::int32_t KV_STDCALL WF_lUNCDiskFree(const char* path, const char* password,
                                        std::uint16_t kind) {
    return GuardBoundary<std::int32_t>(-1, [&] { return ClampedDiskValue(path, password, kind); });
}

WfBool KV_STDCALL WF_bUNCDiskFreeEx(const char* path, const char* password, std::uint16_t kind,
                                    double* outValue) {
    return WF_bInfoDisk(path, password, kind, outValue);
}

WfBool KV_STDCALL WF_bUNCGetDrive(char* outRoot, std::uint16_t size) {
    return GuardBoundary<WfBool>(0, [&] {
        if (!ArgumentGiven(outRoot)) return 0;
        // A size of 0 is what callers that predate the size pass: the root's own limit holds.
        const std::size_t capacity = size != 0 ? size : kMaxPath + 1;
        const std::string root = CurrentDriveOrShare();
        if (root.empty()) return RecordOutcome(FALSE);
        // A cut root would name another place: a buffer that is too small gets nothing.
        if (root.size() >= capacity) {
            // The terminator needs room too: "C:" has 2 characters, so a size of 2 is refused and
            // 3 is enough.
            outRoot[0] = '\0';
            RecordError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        CopyText(outRoot, capacity, root.c_str());
        ClearError();
        return 1;
    });
}

WfBool KV_STDCALL WF_bUNCSetDrive(const char* path) {
    return GuardBoundary<WfBool>(0, [&] {
        const std::string root = RootOrFail(path);
        if (root.empty()) return 0;
        // The run-time library changes drives by number, which a share lacks, so a share's root is
        // made the current directory instead.
        if (!IsNetworkRoot(root)) return WF_bSetDrive(root[0]);
        ErrorModeGuard quiet;
        return RecordOutcome(SetCurrentDirectoryA(root.c_str()));
    });
}

WfBool KV_STDCALL WF_bUNCGetCurDir(const char* path, char* buffer, std::uint16_t size) {
    return GuardBoundary<WfBool>(0, [&] {
        const std::string root = RootOrFail(path);
        if (root.empty()) return 0;
        if (!IsNetworkRoot(root)) return WF_bGetCurDir(root[0], buffer, size);
        // A size of 0 is refused just like a null buffer, by passing null to the check.
        if (!ArgumentGiven(size != 0 ? buffer : nullptr)) return 0;
        // Declared before the directory changes, so each return below puts the old one back. A
        // failure's error is read while the return value is built, before that restoring call can
        // disturb it.
        CurrentDirectoryGuard back;
        ErrorModeGuard quiet;
        if (!SetCurrentDirectoryA(root.c_str())) return RecordOutcome(FALSE);
        // Unlike WF_bUNCGetDrive, a text that is too long is cut to size - 1 characters.
        CopyText(buffer, size, CurrentDirectory().c_str());
        ClearError();
        return 1;
    });
}

WfBool KV_STDCALL WF_bUNCIsDriveReady(const char* path) {
    return GuardBoundary<WfBool>(0, [&] {
        // Uses RootOrCurrent, so a missing root answers 0 without recording an error.
        const std::string root = RootOrCurrent(path);
        if (root.empty()) return 0;
        if (!IsNetworkRoot(root)) return WF_bIsDriveReady(root[0]);
        CurrentDirectoryGuard back;
        // A share counts as ready if it can be made current; the guard then undoes the change.
        return WF_bUNCSetDrive(path);
    });
}

std::uint16_t KV_STDCALL WF_wUNCDriveType(const char* path, std::uint16_t* outFlags) {
    return GuardBoundary<std::uint16_t>(0, [&] {
        const std::string root = RootOrCurrent(path);
        // No root gives type 1 and leaves outFlags unwritten, as DriveTypeOfRoot does for types up
        // to 1.
        if (root.empty()) return std::uint16_t{1};
        return DriveTypeOfRoot(root.c_str(), outFlags);
    });
}

}  // extern "C"
