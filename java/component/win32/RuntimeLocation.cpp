#include "RuntimeLocation.h"

namespace kv::java {

// The bare name: the system's search for libraries decides (the host's folder first).
std::vector<std::string> RuntimeLibraryNames() {
    return {"javai.dll"};
}

}  // namespace kv::java
