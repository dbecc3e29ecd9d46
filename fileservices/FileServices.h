// The rest of the KV551FIC exports: attributes, times, locks and names of files; search,
// directories, drives and disks; system and shell services. Built on win32 only (the native
// build carries the file-handle core of FileLayer.h alone).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileservices/FileLayer.h"

// File attributes as the host sees them.
enum : std::uint16_t {
    kWfAttrReadOnly = 0x01,
    kWfAttrHidden = 0x02,
    kWfAttrSystem = 0x04,
    kWfAttrDirectory = 0x10,
    kWfAttrArchive = 0x20,
};

#pragma pack(push, 1)
// The search record the host reads; its layout is part of the interface.
struct WF_stFIND {
    WF_stDATETIME time;        // last write, local time
    std::uint16_t attributes;  // host attribute bits; the filter for a volume label
    std::uint32_t size;        // low 32 bits; 0 for a volume label
    char name[261];
    char shortName[15];
    std::uint16_t filter;
    std::int32_t search;  // system search handle; 0 for a volume label; -1 once closed
};
#pragma pack(pop)
static_assert(sizeof(WF_stFIND) == 300, "WF_stFIND is 300 bytes");
static_assert(offsetof(WF_stFIND, attributes) == 12 && offsetof(WF_stFIND, size) == 14 &&
                  offsetof(WF_stFIND, name) == 18 && offsetof(WF_stFIND, shortName) == 279 &&
                  offsetof(WF_stFIND, filter) == 294 && offsetof(WF_stFIND, search) == 296,
              "WF_stFIND field offsets");

extern "C" {

// Locks, sizes, attributes, times and names of files.
WfBool KV_STDCALL WF_bLockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length);
WfBool KV_STDCALL WF_bUnlockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length);
WfBool KV_STDCALL WF_bSetSize(WfHandle handle, std::uint32_t size);
WfBool KV_STDCALL WF_bCommitFile(WfHandle handle);
std::uint32_t KV_STDCALL WF_dwFileSize(const char* path);
WfBool KV_STDCALL WF_bGetAttrib(const char* path, std::uint16_t* outAttributes);
WfBool KV_STDCALL WF_bSetAttrib(const char* path, std::uint16_t attributes);
WfBool KV_STDCALL WF_bGetTime(WfHandle handle, WF_stDATETIME* outTime);
WfBool KV_STDCALL WF_bSetTime(WfHandle handle, WF_stDATETIME* time);
WfBool KV_STDCALL WF_bFFGetTime(const char* path, WF_stDATETIME* outTime);
WfBool KV_STDCALL WF_bDeleteFile(const char* path);
WfBool KV_STDCALL WF_bRenameFile(const char* oldPath, const char* newPath);

// Search.
WfBool KV_STDCALL WF_bFindFirst(const char* pattern, WF_stFIND* find, std::uint16_t filter);
WfBool KV_STDCALL WF_bFindNext(WF_stFIND* find);
WfBool KV_STDCALL WF_bFindClose(WF_stFIND* find);
std::uint16_t KV_STDCALL WF_bIsDirectory(const WF_stFIND* find);
WfBool KV_STDCALL WF_bIsFileExist(const char* path);

// Current directory and drive, directories, drive types.
WfBool KV_STDCALL WF_bGetCurDir(char drive, char* buffer, std::uint16_t size);
WfBool KV_STDCALL WF_bSetCurDir(char* path);
char KV_STDCALL WF_cGetDrive(void);
WfBool KV_STDCALL WF_bSetDrive(char drive);
WfBool KV_STDCALL WF_bIsDriveReady(char drive);
std::uint16_t KV_STDCALL WF_wDriveType(char drive, std::uint16_t* outFlags);
WfBool KV_STDCALL WF_bCreateDir(const char* path);
WfBool KV_STDCALL WF_bRemoveDir(const char* path);

// Disks and network roots.
WfBool KV_STDCALL WF_bInfoDisk(const char* path, const char* password, std::uint16_t kind,
                               double* outValue);
std::int32_t KV_STDCALL WF_lDiskFree(char drive, std::uint16_t kind);
std::int32_t KV_STDCALL WF_lUNCDiskFree(const char* path, const char* password, std::uint16_t kind);
WfBool KV_STDCALL WF_bUNCDiskFreeEx(const char* path, const char* password, std::uint16_t kind,
                                    double* outValue);
WfBool KV_STDCALL WF_bUNCGetDrive(char* outRoot, std::uint16_t size);
WfBool KV_STDCALL WF_bUNCSetDrive(const char* path);
WfBool KV_STDCALL WF_bUNCGetCurDir(const char* path, char* buffer, std::uint16_t size);
WfBool KV_STDCALL WF_bUNCIsDriveReady(const char* path);
std::uint16_t KV_STDCALL WF_wUNCDriveType(const char* path, std::uint16_t* outFlags);

// Copying and the shared-locking test.
WfBool KV_STDCALL WF_bCopyFile(const char* source, const char* target);
std::int16_t KV_STDCALL WF_nIsShare(const char* directory);
WfBool KV_STDCALL WF_bIsShare(const char* directory);

// System and shell services.
std::int32_t KV_STDCALL WF_eGetWindowsVersion(void);
WfBool KV_STDCALL WF_bRegistryQueryValueByName(const char* keyPath, const char* valueName,
                                               std::uint32_t* outType, char* outBuffer);
WfBool KV_STDCALL WF_bRegistrySetValueByName(const char* keyPath, const char* valueName,
                                             const void* data, std::uint32_t size,
                                             std::uint32_t type);
WfBool KV_STDCALL WF_bCreeRaccourci(const char* folderName, std::int32_t folderKind,
                                    const char* linkName, const char* commandLine,
                                    const char* iconFile);
WfBool KV_STDCALL WF_bGetInfoEXE(const char* path, const char* itemName, char* buffer,
                                 std::uint32_t size);
WfBool KV_STDCALL WF_bSelectFile(const char* moduleName, char* directory, const char* filter,
                                 char* fileName, const char* title, char* defaultExtension,
                                 std::uint32_t flags, char* fullPath);
WfBool KV_STDCALL WF_bTailleMenu(const char* text, std::int16_t* outWidth, std::int16_t* outHeight);
WfBool KV_STDCALL WF_bWinHelp(void* window, const char* helpFile, std::uint32_t command,
                              std::uintptr_t data);

}  // extern "C"
