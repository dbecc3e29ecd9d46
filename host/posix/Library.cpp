#include "host/Library.h"

#include <dlfcn.h>

namespace kvhost {

Library::~Library() {
    Close();
}

bool Library::Open(const std::string& path, std::string& error) {
    Close();
    // A bare name would send dlopen to the system's library path; a component beside the
    // script is meant.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error = "cannot load " + path + (why ? std::string(": ") + why : std::string());
    }
    return handle_ != nullptr;
}

void Library::Close() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
}

void* Library::Symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void* Library::Instance() const {
    return nullptr;
}

}  // namespace kvhost
