#include "RuntimeLocation.h"

#include "platform/SharedLibrary.h"

namespace kv::java {

// Beside the component first, as the product ships them; then the loader's own search. The
// folder is spelled out rather than left to a run path: an intercepted dlopen (sanitizers) sees
// itself as the caller and would search with the wrong run path.
std::vector<std::string> RuntimeLibraryNames() {
    std::vector<std::string> names;
    const std::string self =
        platform::SharedLibrary::PathOf(reinterpret_cast<const void*>(&RuntimeLibraryNames));
    const std::size_t slash = self.find_last_of('/');
    if (slash != std::string::npos) names.push_back(self.substr(0, slash + 1) + "libjavai.so");
    names.emplace_back("libjavai.so");
    return names;
}

}  // namespace kv::java
