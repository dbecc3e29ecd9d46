/*
 * Owns one loaded DLL at a time: opening replaces the previous one, and destruction releases
 * whatever is still held.
 */
#include "host/Library.h"

#include "platform/win32/KvWindows.h"

namespace kvhost {

Library::~Library() {
    Close();
}

bool Library::Open(const std::string& path, std::string& error) {
    // The earlier library is released first, even when the new load then fails, so pointers
    // obtained from Symbol must not be used after this call.
    Close();
    handle_ = LoadLibraryA(path.c_str());
    if (handle_ == nullptr)
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
    return handle_ != nullptr;
}

void Library::Close() {
    if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void* Library::Instance() const {
    return handle_;
}

}  // namespace kvhost
