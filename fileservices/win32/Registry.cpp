// Registry values addressed by a full key path in text.
#include <cstring>
#include <string>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/ShellText.h"
#include "platform/win32/Handles.h"

using namespace kv::fileservices;
using kv::platform::OpenRegistryKey;
using kv::platform::RegistryKey;

namespace {

// The caller passes no buffer size, so its buffer must hold at least this many bytes; QueryValue
// clears all of them on each call that brings a buffer.
constexpr DWORD kQueryBufferSize = 32000;

// The index must lie in 0 to 6, in the order of the table: 2 gives HKEY_LOCAL_MACHINE. It comes
// from KeyPath::root, so the table and ParseKeyPath must agree on the order.
HKEY PredefinedRoot(int index) {
    static const HKEY kRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,     HKEY_LOCAL_MACHINE,
                                  HKEY_USERS,        HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG,
                                  HKEY_DYN_DATA};
    return kRoots[index];
}

RegistryKey OpenKey(const KeyPath& path, REGSAM access, LONG* error = nullptr) {
    return OpenRegistryKey(PredefinedRoot(path.root), path.subkey.c_str(), access, error);
}

// Answers 0 only for a null argument or a path that cannot be parsed. An answer of 1 therefore
// does not prove that the value exists. outType may be null, and it is written only once the key
// has opened.
WfBool QueryValue(const char* keyPath, const char* valueName, std::uint32_t* outType,
                  char* outBuffer) {
    // Clearing comes before the checks, so a refused path and a missing key both leave an empty
    // text behind. It also puts a 0 byte after any data shorter than the buffer.
    if (outBuffer) std::memset(outBuffer, 0, kQueryBufferSize);
    KeyPath path;
    if (!keyPath || !outBuffer || !ParseKeyPath(keyPath, &path)) {
        RecordError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const RegistryKey key = OpenKey(path, KEY_QUERY_VALUE);
    // A missing key reads as an empty value: the host cannot tell the two apart.
    if (!key) return 1;
    DWORD type = 0;
    // Goes in as the capacity and comes back as the byte count of the data; the caller is not told
    // that count.
    DWORD size = kQueryBufferSize;
    RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(outBuffer),
                     &size);
    if (outType) *outType = type;
    return 1;
}

// The data is stored as raw bytes, so type and size must describe it correctly; for a REG_SZ text
// the size includes the ending 0 byte. Unlike a query, a key that does not open is an error here,
// and its code is recorded.
WfBool SetValue(const char* keyPath, const char* valueName, const void* data, std::uint32_t size,
                std::uint32_t type) {
    KeyPath path;
    if (!keyPath || !ParseKeyPath(keyPath, &path)) {
        RecordError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    LONG error = ERROR_SUCCESS;
    const RegistryKey key = OpenKey(path, KEY_SET_VALUE, &error);
    if (!key) {
        RecordError(static_cast<std::uint32_t>(error));
        return 0;
    }
    const LONG result =
        RegSetValueExA(key.get(), valueName, 0, type, static_cast<const BYTE*>(data), size);
    if (result != ERROR_SUCCESS) {
        RecordError(static_cast<std::uint32_t>(result));
        return 0;
    }
    ClearError();
    return 1;
}

}  // namespace

extern "C" {

WfBool KV_STDCALL WF_bRegistryQueryValueByName(const char* keyPath, const char* valueName,
                                               std::uint32_t* outType, char* outBuffer) {
    return GuardBoundary<WfBool>(
        0, [&] { return QueryValue(keyPath, valueName, outType, outBuffer); });
}

WfBool KV_STDCALL WF_bRegistrySetValueByName(const char* keyPath, const char* valueName,
                                             const void* data, std::uint32_t size,
                                             std::uint32_t type) {
    return GuardBoundary<WfBool>(0, [&] { return SetValue(keyPath, valueName, data, size, type); });
}

}  // extern "C"
