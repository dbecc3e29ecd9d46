// KV551FIC.dll as a host reaches it: loaded by name, each export called through a pointer of the
// exported function's own type. The library keeps its own last error and handle table, apart from
// the copy of the layer linked into the test program.
#pragma once

#include "fileservices/FileServices.h"
#include "platform/SharedLibrary.h"

namespace kv::fileservices::test {

class HostLibrary {
public:
    HostLibrary() : library_(platform::SharedLibrary::Open(KV551FIC_DLL)) {}

    bool Loaded() const { return static_cast<bool>(library_); }

    template <typename Function>
    Function Export(const char* name) const {
        return reinterpret_cast<Function>(library_.Symbol(name));
    }

private:
    platform::SharedLibrary library_;
};

// The library's export of that name, typed as the function of the same name in FileServices.h.
#define KV_HOST_EXPORT(host, name) (host).Export<decltype(&name)>(#name)

}  // namespace kv::fileservices::test
