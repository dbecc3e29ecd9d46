#include "platform/SharedLibrary.h"

#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

namespace kv::platform {

SharedLibrary SharedLibrary::Open(const std::string& name, std::string* error) {
    HMODULE module = nullptr;
    DWORD code = ERROR_SUCCESS;
    {
        // A missing library must fail quietly, not with the system's "cannot find" box.
        ErrorModeGuard quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        module = LoadLibraryA(name.c_str());
        code = GetLastError();
    }
    if (module == nullptr && error != nullptr) {
        *error = "LoadLibrary error " + std::to_string(code);
    }
    return SharedLibrary(reinterpret_cast<void*>(module));
}

SharedLibrary SharedLibrary::OpenFile(const std::string& path, std::string* error) {
    // LoadLibrary looks in the program's folder first, where the components sit.
    return Open(path, error);
}

std::string SharedLibrary::PathOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(address), &module)) {
        return {};
    }
    // Long paths are cut by the system without an error: a full buffer means the path did not
    // fit, so the buffer grows until it does.
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

void* SharedLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void* SharedLibrary::Instance() const {
    return handle_;
}

void SharedLibrary::Close() noexcept {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
    }
}

}  // namespace kv::platform
