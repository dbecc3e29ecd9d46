// KV551FIC.dll as a host reaches it: loaded by name, each export called through a pointer of the
// exported function's own type. The library keeps its own last error and handle table, apart from
// the copy of the layer linked into the test program.
#pragma once

#include "fileservices/FileServices.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {

class HostLibrary {
public:
    HostLibrary() : library_(LoadLibraryA(KV551FIC_DLL)) {}
    ~HostLibrary() {
        if (library_) FreeLibrary(library_);
    }
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool Loaded() const { return library_ != nullptr; }

    template <typename Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
    }

private:
    HMODULE library_;
};

// The library's export of that name, typed as the function of the same name in FileServices.h.
#define KV_HOST_EXPORT(host, name) (host).Export<decltype(&name)>(#name)

}  // namespace kv::fileservices::test
