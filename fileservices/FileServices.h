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
WfBool KV_WFAPI WF_bLockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length);
WfBool KV_WFAPI WF_bUnlockFile(WfHandle handle, std::uint32_t offset, std::uint32_t length);
WfBool KV_WFAPI WF_bSetSize(WfHandle handle, std::uint32_t size);
WfBool KV_WFAPI WF_bCommitFile(WfHandle handle);
std::uint32_t KV_WFAPI WF_dwFileSize(const char* path);
WfBool KV_WFAPI WF_bGetAttrib(const char* path, std::uint16_t* outAttributes);
WfBool KV_WFAPI WF_bSetAttrib(const char* path, std::uint16_t attributes);
WfBool KV_WFAPI WF_bGetTime(WfHandle handle, WF_stDATETIME* outTime);
WfBool KV_WFAPI WF_bSetTime(WfHandle handle, WF_stDATETIME* time);
WfBool KV_WFAPI WF_bFFGetTime(const char* path, WF_stDATETIME* outTime);
WfBool KV_WFAPI WF_bDeleteFile(const char* path);
WfBool KV_WFAPI WF_bRenameFile(const char* oldPath, const char* newPath);

// Search.
WfBool KV_WFAPI WF_bFindFirst(const char* pattern, WF_stFIND* find, std::uint16_t filter);
WfBool KV_WFAPI WF_bFindNext(WF_stFIND* find);
WfBool KV_WFAPI WF_bFindClose(WF_stFIND* find);
std::uint16_t KV_WFAPI WF_bIsDirectory(const WF_stFIND* find);
WfBool KV_WFAPI WF_bIsFileExist(const char* path);

// Current directory and drive, directories, drive types.
WfBool KV_WFAPI WF_bGetCurDir(char drive, char* buffer, std::uint16_t size);
WfBool KV_WFAPI WF_bSetCurDir(char* path);
char KV_WFAPI WF_cGetDrive(void);
WfBool KV_WFAPI WF_bSetDrive(char drive);
WfBool KV_WFAPI WF_bIsDriveReady(char drive);
std::uint16_t KV_WFAPI WF_wDriveType(char drive, std::uint16_t* outFlags);
WfBool KV_WFAPI WF_bCreateDir(const char* path);
WfBool KV_WFAPI WF_bRemoveDir(const char* path);

// Disks and network roots.
WfBool KV_WFAPI WF_bInfoDisk(const char* path, const char* password, std::uint16_t kind,
                             double* outValue);
std::int32_t KV_WFAPI WF_lDiskFree(char drive, std::uint16_t kind);
std::int32_t KV_WFAPI WF_lUNCDiskFree(const char* path, const char* password, std::uint16_t kind);
WfBool KV_WFAPI WF_bUNCDiskFreeEx(const char* path, const char* password, std::uint16_t kind,
                                  double* outValue);
WfBool KV_WFAPI WF_bUNCGetDrive(char* outRoot, std::uint16_t size);
WfBool KV_WFAPI WF_bUNCSetDrive(const char* path);
WfBool KV_WFAPI WF_bUNCGetCurDir(const char* path, char* buffer, std::uint16_t size);
WfBool KV_WFAPI WF_bUNCIsDriveReady(const char* path);
std::uint16_t KV_WFAPI WF_wUNCDriveType(const char* path, std::uint16_t* outFlags);

// Copying and the shared-locking test.
WfBool KV_WFAPI WF_bCopyFile(const char* source, const char* target);
std::int16_t KV_WFAPI WF_nIsShare(const char* directory);
WfBool KV_WFAPI WF_bIsShare(const char* directory);

// System and shell services.
std::int32_t KV_WFAPI WF_eGetWindowsVersion(void);
WfBool KV_WFAPI WF_bRegistryQueryValueByName(const char* keyPath, const char* valueName,
                                             std::uint32_t* outType, char* outBuffer);
WfBool KV_WFAPI WF_bRegistrySetValueByName(const char* keyPath, const char* valueName,
                                           const void* data, std::uint32_t size,
                                           std::uint32_t type);
WfBool KV_WFAPI WF_bCreeRaccourci(const char* folderName, std::int32_t folderKind,
                                  const char* linkName, const char* commandLine,
                                  const char* iconFile);
WfBool KV_WFAPI WF_bGetInfoEXE(const char* path, const char* itemName, char* buffer,
                               std::uint32_t size);
WfBool KV_WFAPI WF_bSelectFile(const char* moduleName, char* directory, const char* filter,
                               char* fileName, const char* title, char* defaultExtension,
                               std::uint32_t flags, char* fullPath);
WfBool KV_WFAPI WF_bTailleMenu(const char* text, std::int16_t* outWidth, std::int16_t* outHeight);
WfBool KV_WFAPI WF_bWinHelp(void* window, const char* helpFile, std::uint32_t command,
                            std::uintptr_t data);

}  // extern "C"
