// Directory search with the host's attribute filter, and the volume-label pseudo search.
#include <cstring>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/TextCopy.h"
#include "fileservices/win32/PathRules.h"
#include "fileservices/win32/TimeConversion.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace {

// WF_stFIND::search has three states: -1 for no open search, 0 for a volume label, and anything
// else for a system search handle that still has to be closed.
constexpr std::int32_t kClosedSearch = -1;
constexpr std::int32_t kLabelRecord = 0;

HANDLE SearchHandle(const WF_stFIND& find) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(find.search));
}

// Every name that begins with a dot is dropped, "." and ".." as well as ".profile". With the
// directory bit set, only directories pass, whatever their hidden or system bits. Without it only
// files pass, and a file that is both hidden and system needs both bits in the filter.
bool PassesFilter(const WIN32_FIND_DATAA& entry, std::uint16_t filter) {
    if (entry.cFileName[0] == '.') return false;
    const DWORD attributes = entry.dwFileAttributes;
    if (filter & kWfAttrDirectory) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) && !(filter & kWfAttrHidden)) return false;
    if ((attributes & FILE_ATTRIBUTE_SYSTEM) && !(filter & kWfAttrSystem)) return false;
    return true;
}

// The time is converted first, so a failure leaves the record's other result fields as they were.
// The search itself stays open in that case, and the caller still has to close it.
bool Fill(const WIN32_FIND_DATAA& entry, WF_stFIND* find) {
    if (!LocalDateTimeFromFileTime(entry.ftLastWriteTime, &find->time)) {
        RecordError(GetLastError());
        return false;
    }
    find->attributes = HostAttributesOf(entry.dwFileAttributes);
    find->size = entry.nFileSizeLow;
    CopyText(find->name, sizeof find->name, entry.cFileName);
    // The system leaves the alternate name empty when the entry has no separate short name; the
    // long name then serves for both.
    CopyText(find->shortName, sizeof find->shortName,
             entry.cAlternateFileName[0] ? entry.cAlternateFileName : entry.cFileName);
    ClearError();
    return true;
}

// Steps through the open search until an entry passes the filter; closes it when none is left.
WfBool NextMatch(WF_stFIND* find) {
    WIN32_FIND_DATAA entry;
    for (;;) {
        BOOL found;
        {
            ErrorModeGuard quiet;
            found = FindNextFileA(SearchHandle(*find), &entry);
        }
        if (!found) {
            RecordError(GetLastError());  // no more files, or why the entry could not be read
            // Closed only after the error has been recorded, because FindClose may change the
            // system's last error.
            FindClose(SearchHandle(*find));
            // Marking the record closed keeps the handle from being used again: a further
            // WF_bFindNext reports no more files, and WF_bFindClose succeeds without a second
            // close.
            find->search = kClosedSearch;
            return 0;
        }
        if (PassesFilter(entry, find->filter)) return Fill(entry, find) ? 1 : 0;
    }
}

// Takes the character before the first colon, so "D:\*.*" gives 'D'. A null pattern, one without a
// colon or one that starts with a colon falls back to WF_cGetDrive.
char LabelDrive(const char* pattern) {
    const char* colon = pattern ? std::strchr(pattern, ':') : nullptr;
    if (!colon || colon == pattern) return WF_cGetDrive();
    return colon[-1];
}

// A label is a search with a single result and no system handle. The record is marked as a label
// before the volume is read, so even after a failure WF_bFindNext and WF_bFindClose do not take it
// for an open search. The time field is not touched.
WfBool VolumeLabel(const char* pattern, WF_stFIND* find) {
    const char root[] = {LabelDrive(pattern), ':', '\\', '\0'};
    find->attributes = find->filter;
    find->search = kLabelRecord;
    find->size = 0;
    char label[MAX_PATH + 1] = {};
    ErrorModeGuard quiet;
    if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) {
        RecordError(GetLastError());
        return 0;
    }
    CopyText(find->name, sizeof find->name, label);
    CopyText(find->shortName, sizeof find->shortName, label);
    return 1;
}

}  // namespace

extern "C" {

WfBool KV_STDCALL WF_bFindFirst(const char* pattern, WF_stFIND* find, std::uint16_t filter) {
    if (!ArgumentGiven(find)) return 0;
    // Kept in the record because WF_bFindNext gets no filter of its own and goes on with this one.
    find->filter = filter;
    // Only the exact values 8 and 9 ask for the label; 8 combined with other bits runs a normal
    // search. The test stands before the pattern check because a label request may come without a
    // pattern.
    if (filter == 8 || filter == 9) return VolumeLabel(pattern, find);
    if (!PathGiven(pattern)) {
        find->search = kClosedSearch;
        return 0;
    }
    WIN32_FIND_DATAA entry;
    HANDLE search;
    {
        ErrorModeGuard quiet;
        search = FindFirstFileA(pattern, &entry);
    }
    if (search == INVALID_HANDLE_VALUE) {
        find->search = kClosedSearch;
        RecordError(GetLastError());
        return 0;
    }
    find->search = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(search));
    // The first entry arrives with the handle and must pass the same filter as later ones. In a
    // subdirectory searched with "*" it is usually ".", which is dropped, and NextMatch steps on.
    if (PassesFilter(entry, filter)) return Fill(entry, find) ? 1 : 0;
    return NextMatch(find);
}

WfBool KV_STDCALL WF_bFindNext(WF_stFIND* find) {
    if (!ArgumentGiven(find)) return 0;
    if (find->search == kLabelRecord || find->search == kClosedSearch) {
        RecordError(ERROR_NO_MORE_FILES);
        return 0;
    }
    return NextMatch(find);
}

// A closed record may be closed again and answers 1, which also covers a search that ran to its
// end. A label record holds no handle and is refused with ERROR_INVALID_HANDLE.
WfBool KV_STDCALL WF_bFindClose(WF_stFIND* find) {
    if (!ArgumentGiven(find)) return 0;
    if (find->search == kLabelRecord) {
        RecordError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (find->search == kClosedSearch) return 1;
    FindClose(SearchHandle(*find));
    find->search = kClosedSearch;
    return 1;
}

// Answers the attribute bit itself rather than 1, so callers should test for nonzero. It reads the
// record only; the disk is not asked.
std::uint16_t KV_STDCALL WF_bIsDirectory(const WF_stFIND* find) {
    return find ? static_cast<std::uint16_t>(find->attributes & kWfAttrDirectory) : 0;
}

// True for files only: a directory, a null path or a path with wildcards gives 0. Hidden and
// system files count as existing.
WfBool KV_STDCALL WF_bIsFileExist(const char* path) {
    if (!path || HasWildcards(path)) return 0;
    ErrorModeGuard quiet;
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // extern "C"
