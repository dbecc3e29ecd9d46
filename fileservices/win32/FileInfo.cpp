// Locks, sizes, attributes, times, deleting and renaming: the file operations beyond the handle
// core, on Windows.
#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/PackedTime.h"
#include "fileservices/win32/PathRules.h"
#include "fileservices/win32/TimeConversion.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace {

// Carries out file operations on two kinds of target. Those taking a WfHandle first resolve it
// with OpenSystemHandle and give up with 0 when that answers -1; those taking a path refuse null
// before asking the system. Most then end in RecordOutcome, which sets or clears the last error
// along with the result. Lookups by path share FindOneEntry, and setting a time builds on reading
// it, since parts the caller leaves out are taken from the file.
HANDLE AsHandle(WfSysHandle system) {
    return reinterpret_cast<HANDLE>(system);
}

WfBool RangeLock(WfHandle handle, std::uint32_t offset, std::uint32_t length, bool lock) {
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    // The high halves are 0, so a range starts within the first 4 GB. An unlock must name the same
    // offset and length as the lock it ends.
    return RecordOutcome(lock ? LockFile(AsHandle(system), offset, 0, length, 0)
                              : UnlockFile(AsHandle(system), offset, 0, length, 0));
}

DWORD SystemAttributes(std::uint16_t host) {
    const DWORD settable =
        host & (kWfAttrReadOnly | kWfAttrHidden | kWfAttrSystem | kWfAttrArchive);
    // Bits outside these four, such as the directory bit, are dropped. FILE_ATTRIBUTE_NORMAL is
    // valid only by itself, so it is used just when none remain, which clears all four.
    return settable ? settable : FILE_ATTRIBUTE_NORMAL;
}

// The one directory entry a path names; on failure the reason is recorded (these callers leave
// the last error alone when they succeed).
bool FindOneEntry(const char* path, WIN32_FIND_DATAA* entry) {
    if (!PathGiven(path)) return false;
    // The search would accept a pattern and return its first match, so "*.txt" would silently
    // stand for some arbitrary file.
    if (HasWildcards(path)) {
        RecordError(ERROR_INVALID_NAME);
        return false;
    }
    ErrorModeGuard quiet;
    const kv::platform::FindHandle search(FindFirstFileA(path, entry));
    if (!search) {
        RecordError(GetLastError());
        return false;
    }
    return true;
}

}  // namespace

extern "C" {

WfBool KV_STDCALL WF_bLockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length) {
    return RangeLock(handle, offset, length, true);
}

WfBool KV_STDCALL WF_bUnlockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length) {
    return RangeLock(handle, offset, length, false);
}

WfBool KV_STDCALL WF_bSetSize(WfHandle handle, std::uint32_t size) {
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    // The size is unsigned: sizes from 2 GB to 4 GB need the high half spelled out as 0.
    LONG high = 0;
    // 0xFFFFFFFF is both the failure answer and a valid low half of a position. Only the last
    // error tells them apart, and a success may leave an old code in it, so it is cleared first.
    SetLastError(0);
    // A size of 3,221,225,472 turns negative in the cast, but with the high half given the system
    // reads it as the unsigned low half.
    const DWORD at = SetFilePointer(AsHandle(system), static_cast<LONG>(size), &high, FILE_BEGIN);
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != 0) return RecordOutcome(FALSE);
    // Cuts or extends the file at the position just set. The file pointer stays there, so the
    // handle's next read or write starts at the new end unless the caller seeks.
    return RecordOutcome(SetEndOfFile(AsHandle(system)));
}

WfBool KV_STDCALL WF_bCommitFile(WfHandle handle) {
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    return RecordOutcome(FlushFileBuffers(AsHandle(system)));
}

std::uint32_t KV_STDCALL WF_dwFileSize(const char* path) {
    WIN32_FIND_DATAA entry;
    if (!FindOneEntry(path, &entry)) return 0xFFFFFFFFu;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RecordError(ERROR_ACCESS_DENIED);  // what opening a directory as a file answers
        return 0xFFFFFFFFu;
    }
    // Success leaves the last error untouched, so an older code may still be recorded.
    return entry.nFileSizeLow;
}

WfBool KV_STDCALL WF_bGetAttrib(const char* path, std::uint16_t* outAttributes) {
    if (!PathGiven(path)) return 0;
    ErrorModeGuard quiet;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return RecordOutcome(FALSE);
    // With a null outAttributes the call still tells whether the path's attributes can be read.
    if (outAttributes) *outAttributes = HostAttributesOf(attributes);
    return RecordOutcome(TRUE);
}

WfBool KV_STDCALL WF_bSetAttrib(const char* path, std::uint16_t attributes) {
    if (!PathGiven(path)) return 0;
    ErrorModeGuard quiet;
    return RecordOutcome(SetFileAttributesA(path, SystemAttributes(attributes)));
}

WfBool KV_STDCALL WF_bGetTime(WfHandle handle, WF_stDATETIME* outTime) {
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    ErrorModeGuard quiet;
    FILETIME written;
    // Filled locally first, so outTime changes only when both the query and the conversion
    // succeed.
    WF_stDATETIME local;
    if (!GetFileTime(AsHandle(system), nullptr, nullptr, &written) ||
        !LocalDateTimeFromFileTime(written, &local)) {
        return RecordOutcome(FALSE);
    }
    if (outTime) *outTime = local;
    return RecordOutcome(TRUE);
}

WfBool KV_STDCALL WF_bSetTime(WfHandle handle, WF_stDATETIME* time) {
    if (!time) {
        RecordError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WF_stDATETIME current;
    // Also checks the handle, and records the error if it is unusable.
    if (!WF_bGetTime(handle, &current)) return 0;
    // A year of -1 keeps the file's date and an hour of -1 its time. The kept parts are written
    // into the caller's structure: year -1 with 14:30:00 comes back with the file's date and
    // 14:30:00.
    const bool keepDate = time->year == -1;
    const bool keepTime = time->hour == -1;
    if (keepDate) {
        time->year = current.year;
        time->month = current.month;
        time->day = current.day;
    }
    if (keepTime) {
        time->hour = current.hour;
        time->minute = current.minute;
        time->second = current.second;
    }
    // Nothing is left to change; the caller's structure now holds the file's present time.
    if (keepDate && keepTime) return 1;
    // Checked only after the kept parts are filled in, as the -1 markers are not a real date or
    // time.
    if (!FitsPackedDateTime(*time)) {
        RecordError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ErrorModeGuard quiet;
    FILETIME utc;
    if (!FileTimeFromDateTime(*time, &utc)) return RecordOutcome(FALSE);
    return RecordOutcome(SetFileTime(AsHandle(WF_hGetH32(handle)), nullptr, nullptr, &utc));
}

WfBool KV_STDCALL WF_bFFGetTime(const char* path, WF_stDATETIME* outTime) {
    WIN32_FIND_DATAA entry;
    if (!FindOneEntry(path, &entry)) return 0;
    // Earlier times are refused with ERROR_INVALID_DATA before any conversion, and outTime stays
    // as it was.
    if (IsBefore1970(entry.ftLastWriteTime)) {
        RecordError(ERROR_INVALID_DATA);
        return 0;
    }
    ErrorModeGuard quiet;
    WF_stDATETIME local;
    if (!LocalDateTimeFromFileTime(entry.ftLastWriteTime, &local)) return RecordOutcome(FALSE);
    if (outTime) *outTime = local;
    return RecordOutcome(TRUE);
}

WfBool KV_STDCALL WF_bDeleteFile(const char* path) {
    if (!PathGiven(path)) return 0;
    ErrorModeGuard quiet;
    return RecordOutcome(DeleteFileA(path));
}

WfBool KV_STDCALL WF_bRenameFile(const char* oldPath, const char* newPath) {
    if (!PathGiven(oldPath) || !PathGiven(newPath)) return 0;
    ErrorModeGuard quiet;
    // An existing file under the new name is not replaced: the call fails and both files stay.
    return RecordOutcome(MoveFileA(oldPath, newPath));
}

}  // extern "C"
