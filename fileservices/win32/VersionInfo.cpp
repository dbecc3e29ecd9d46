// Version-information strings of an executable ("CompanyName", "FileVersion", ...).
#include <cstdio>
#include <cstring>
#include <vector>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/TextCopy.h"
#include "fileservices/win32/PathRules.h"
#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

using namespace kv::fileservices;
using kv::platform::ErrorModeGuard;

namespace {

// Bounds the query path built in GetInfo: 16 characters of prefix, 8 hex digits, a backslash, 50
// for the name and the ending 0 make 76, within the 96 of subBlock.
constexpr std::size_t kMaxItemName = 50;

// Mirrors an entry of the version block's translation table, so the order and width of the fields
// must stay.
struct Translation {
    WORD language;
    WORD codePage;
};

// The pointer leads into the block itself and is valid only while the block lives unchanged. Null
// means that there is no such entry.
const char* QueryString(std::vector<char>& block, const char* subBlock) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), subBlock, &value, &length) || !value) return nullptr;
    return static_cast<const char*>(value);
}

WfBool Refuse(std::uint32_t error) {
    RecordError(error);
    return 0;
}

WfBool GetInfo(const char* path, const char* itemName, char* buffer, std::uint32_t size) {
    if (!path || !itemName || !buffer || size == 0) return Refuse(ERROR_INVALID_PARAMETER);
    if (std::strlen(itemName) > kMaxItemName) return Refuse(ERROR_INVALID_PARAMETER);
    ErrorModeGuard quiet;
    DWORD ignored = 0;
    const DWORD blockSize = GetFileVersionInfoSizeA(path, &ignored);
    if (blockSize == 0) return RecordOutcome(FALSE);
    std::vector<char> block(blockSize, 0);
    if (!GetFileVersionInfoA(path, 0, blockSize, block.data())) return RecordOutcome(FALSE);
    void* translations = nullptr;
    UINT length = 0;
    // The length is in bytes; less than one full entry means there is no language to look under.
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &translations, &length) ||
        length < sizeof(Translation)) {
        return Refuse(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }
    // Only the first language listed is used, even when the file has several.
    const Translation first = *static_cast<const Translation*>(translations);
    char subBlock[96];
    // Language 0x0409 and code page 0x04B0 with "FileVersion" give
    // "\StringFileInfo\040904B0\FileVersion". Four digits each are required, since the block's
    // name is matched as text.
    std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\%04X%04X\\%s", first.language,
                  first.codePage, itemName);
    const char* value = QueryString(block, subBlock);
    if (!value) {
        // Second try under one fixed block name, for files whose strings are not stored under the
        // language they list.
        std::snprintf(subBlock, sizeof subBlock, "\\StringFileInfo\\040904E4\\%s", itemName);
        value = QueryString(block, subBlock);
    }
    if (!value) return Refuse(ERROR_RESOURCE_NAME_NOT_FOUND);
    // Copied out here because the block is freed on return.
    CopyText(buffer, size, value);
    ClearError();
    return 1;
}

}  // namespace

extern "C" WfBool KV_STDCALL WF_bGetInfoEXE(const char* path, const char* itemName, char* buffer,
                                            std::uint32_t size) {
    return GuardBoundary<WfBool>(0, [&] { return GetInfo(path, itemName, buffer, size); });
}
