// The file layer: small-integer file handles over the system's files, and the library-wide last
// error. KV551FIC exports these functions to the host; both components compile the same code in
// for their message files. Portable: no platform header is included here.
#pragma once

#include <cstdint>

#include "platform/Export.h"

using WfBool = std::int32_t;        // 1 success, 0 failure
using WfHandle = std::int16_t;      // slot index 2..1025 as the host sees it; -1 for none
using WfSysHandle = std::intptr_t;  // HANDLE on win32, a descriptor on posix; -1 for none

// Open mode bits.
enum : std::uint16_t {
    kWfRead = 0x0001,
    kWfWrite = 0x0002,
    kWfOthersRead = 0x0004,
    kWfOthersWrite = 0x0008,
    kWfOthersReadWrite = 0x0020,
    kWfMustExist = 0x8000,
};

// Seek origins.
enum : std::int16_t { kWfSeekStart = 0, kWfSeekCurrent = 1, kWfSeekEnd = 2 };

#pragma pack(push, 1)
// Local time, seconds in 2-second steps where the file system stores them so.
struct WF_stDATETIME {
    std::int16_t year;
    std::int16_t month;
    std::int16_t day;
    std::int16_t hour;
    std::int16_t minute;
    std::int16_t second;
};
#pragma pack(pop)
static_assert(sizeof(WF_stDATETIME) == 12, "WF_stDATETIME is six 16-bit values");

extern "C" {

// Life of the handle table. The two trailing values are accepted and ignored.
WfBool KV_STDCALL WF_bInitModule(std::int32_t handleCount, std::int32_t reserved,
                                 const char* reservedName);
WfBool KV_STDCALL WF_bFinModule(void);

WfBool KV_STDCALL WF_bCreateFile(const char* path, std::uint16_t mode, WfHandle* outHandle);
WfBool KV_STDCALL WF_bOpenFile(const char* path, std::uint16_t mode, WfHandle* outHandle);
WfBool KV_STDCALL WF_bReadFile(WfHandle handle, void* buffer, std::uint32_t count,
                               std::uint32_t* outCount);
WfBool KV_STDCALL WF_bWriteFile(WfHandle handle, const void* buffer, std::uint32_t count);
WfBool KV_STDCALL WF_bSeekFile(WfHandle handle, std::int32_t distance, std::int16_t origin,
                               std::uint32_t* outPosition);
WfBool KV_STDCALL WF_bSeekFileEx(std::int32_t, std::int32_t, std::int32_t, std::int32_t);
WfBool KV_STDCALL WF_bCloseFile(WfHandle handle);
WfSysHandle KV_STDCALL WF_hGetH32(WfHandle handle);
WfBool KV_STDCALL WF_bFlushFile(WfHandle handle);
WfBool KV_STDCALL WF_bFileSizeEx(std::int32_t, std::int32_t);
std::uint32_t KV_STDCALL WF_dwFicSize(WfHandle handle);
std::int32_t KV_STDCALL WF_bShareCompat(std::int32_t flag);
std::int32_t KV_STDCALL WF_lGetLastError(void);

}  // extern "C"
