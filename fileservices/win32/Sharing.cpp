// Copying a file, and the test whether a directory's file system supports shared locking.
#include <string>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/SystemFiles.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace {

// The answers of WF_nIsShare, whose values are part of the exported interface.
enum : std::int16_t { kShared = 1, kNotShared = 2, kNoUniqueName = 3, kCannotCreate = 4 };

// "SH" and six letters or digits that name no file in the directory yet; empty when every
// candidate is taken.
std::string UniqueProbeName(const std::string& directory) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Process number and clock are mixed so that processes probing the same directory at once are
    // likely to start from different names.
    unsigned seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    for (int attempt = 0; attempt < 64; ++attempt, seed = seed * 1103515245u + 12345u) {
        std::string name = "SH";
        // Writes the number in base 36, lowest digit first: 37 gives "110000" and the name
        // "SH110000". The result always has eight characters and so fits a short 8.3 name.
        for (unsigned value = seed, i = 0; i < 6; ++i, value /= 36) name += kDigits[value % 36];
        // Any failure counts as a free name, so a missing directory passes here and shows up later
        // as kCannotCreate.
        if (GetFileAttributesA((directory + name).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return name;
        }
    }
    return {};
}

// The name is appended to the directory as it stands, so the text must end in a backslash. A null
// or empty directory probes the current one. The test writes a real file, and needs the right to
// do so.
std::int16_t ProbeSharing(const char* directory) {
    const std::string base = directory ? directory : "";
    ErrorModeGuard quiet;
    const std::string name = UniqueProbeName(base);
    if (name.empty()) return kNoUniqueName;
    const std::string path = base + name;
    OpenSpec spec;
    spec.read = spec.write = spec.othersRead = spec.othersWrite = true;
    spec.creation = kv::platform::Creation::CreateAlways;
    spec.randomAccess = true;
    WfSysHandle file = -1;
    if (System().Open(path.c_str(), spec, &file) != 0) return kCannotCreate;
    const HANDLE handle = reinterpret_cast<HANDLE>(file);
    // The new file is empty, but the system allows locks beyond a file's end, so nothing has to be
    // written first. Only whether the lock is granted matters; it is released at once.
    const bool locked = LockFile(handle, 0, 0, 0xFFFFFFFFu, 0) != 0;
    if (locked) UnlockFile(handle, 0, 0, 0xFFFFFFFFu, 0);
    System().Close(file);
    // Follows the close, because an open handle that does not share deletion would block it.
    DeleteFileA(path.c_str());
    return locked ? kShared : kNotShared;
}

}  // namespace

extern "C" {

WfBool KV_STDCALL WF_bCopyFile(const char* source, const char* target) {
    if (!source || !target) {
        RecordError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ErrorModeGuard quiet;
    // A source that others are writing is refused before anything is copied.
    OpenSpec readShared;
    // Others are allowed to read but not to write, so the open fails while someone holds the
    // source open for writing.
    readShared.read = readShared.othersRead = true;
    readShared.randomAccess = true;
    WfSysHandle probe = -1;
    if (const std::uint32_t error = System().Open(source, readShared, &probe)) {
        RecordError(error);
        return 0;
    }
    System().Close(probe);
    // FALSE lets the copy replace an existing target.
    if (!CopyFileA(source, target, FALSE)) {
        RecordError(GetLastError());
        return 0;
    }
    // CopyFileA brings the source's attributes along, so the target's are set anew. The result is
    // ignored: the copy has succeeded by now, and ClearError follows.
    WF_bSetAttrib(target, kWfAttrArchive);
    ClearError();
    return 1;
}

std::int16_t KV_STDCALL WF_nIsShare(const char* directory) {
    return GuardBoundary<std::int16_t>(kCannotCreate, [&] { return ProbeSharing(directory); });
}

// Reduces the four answers to yes or no; a probe that could not be carried out also counts as no.
WfBool KV_STDCALL WF_bIsShare(const char* directory) {
    return WF_nIsShare(directory) == kShared;
}

}  // extern "C"
