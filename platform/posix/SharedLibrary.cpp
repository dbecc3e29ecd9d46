#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace kv::platform {

SharedLibrary SharedLibrary::Open(const std::string& name, std::string* error) {
    // Local binding keeps the library's symbols (a JVM's JNI_CreateJavaVM, say) out of the
    // process-wide namespace, where they would clash with the shim's own exports.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "";
    }
    return SharedLibrary(handle);
}

SharedLibrary SharedLibrary::OpenFile(const std::string& path, std::string* error) {
    return Open(path.find('/') == std::string::npos ? "./" + path : path, error);
}

std::string SharedLibrary::PathOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

void* SharedLibrary::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void* SharedLibrary::Instance() const {
    return nullptr;
}

void SharedLibrary::Close() noexcept {
    if (handle_ != nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

}  // namespace kv::platform
