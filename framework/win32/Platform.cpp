// String resources, the library's own handle and path, the profile reader and the message box.
#include "framework/Platform.h"

#include <vector>

#include "framework/Component.h"
#include "framework/Messages.h"
#include "platform/win32/KvWindows.h"

namespace kv {

std::int32_t LoadStringResource(KvInstance instance, std::uint32_t id, char* buffer,
                                std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    if (id > 0xFFFF) return 0;
    const int capacity = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    return LoadStringA(static_cast<HINSTANCE>(instance), id, buffer, capacity) > 0 ? 1 : 0;
}

KvInstance ComponentInstance(const Component& component) {
    HMODULE module = nullptr;
    // The description lives in the component's own image, so its address names the library.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&component), &module);
    return module;
}

std::string ErrorFilePath(KvInstance instance) {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(instance), path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return "KVJAV.ERR";
    std::string text(path, length);
    const std::size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? "KVJAV.ERR" : text.substr(0, slash + 1) + "KVJAV.ERR";
}

ProfileLookup ErrorFileLookup(const std::string& path) {
    return [path](const std::string& section, const std::string& key) {
        std::vector<char> value(kErrorBoxTextLimit + 1);
        const DWORD length =
            GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value.data(),
                                     static_cast<DWORD>(value.size()), path.c_str());
        return std::string(value.data(), length);
    };
}

void ShowErrorText(const char* text, const char* caption) {
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

}  // namespace kv
