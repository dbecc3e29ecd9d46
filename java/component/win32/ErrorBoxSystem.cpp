// The error box on Windows: the system's profile reader and a modal message box.
#include <vector>

#include "ErrorBox.h"
#include "platform/win32/KvWindows.h"

namespace kv::java {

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

}  // namespace kv::java
