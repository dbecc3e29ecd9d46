/*
 * Wraps the Windows loader behind a handle that is null when nothing is loaded; opening, lookup
 * and closing all rest on that null.
 */
#include "SharedLibrary.h"

#include "platform/win32/KvWindows.h"

namespace kv::java {

SharedLibrary SharedLibrary::Open(const std::string& name, std::string* error) {
    // A missing library must fail quietly, not with the system's "cannot find" box.
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(name.c_str());
    // Read before the error mode is restored, since a later system call may overwrite the code.
    DWORD code = GetLastError();
    SetErrorMode(previous);
    if (module == nullptr && error != nullptr) {
        *error = "LoadLibrary error " + std::to_string(code);
    }
    return SharedLibrary(reinterpret_cast<void*>(module));
}

void* SharedLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void SharedLibrary::Close() noexcept {
    if (handle_ != nullptr) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        // Makes a second Close, such as the destructor's after an explicit one, do nothing.
        handle_ = nullptr;
    }
}

}  // namespace kv::java
