#include "converter/LargePages.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kv::converter {

// A decoded page is tens of megabytes, allocated and freed once per page. The C library maps
// each such block afresh and unmaps it on free, so every page faults its memory in again 4 KB
// at a time (it cost as much as decoding the page). With transparent huge pages the same memory
// comes 2 MB at a time. glibc asks the kernel for them only when its tunable says so, and reads
// its tunables once, at start-up: hence the restart with the tunable set. A GLIBC_TUNABLES that
// already names the setting is left as it is (=0 keeps ordinary pages and no restart).
void UseLargePages(char** argv) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr const char* kSetting = "glibc.malloc.hugetlb";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables && std::strstr(tunables, kSetting)) return;
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    value += std::string(kSetting) + "=1";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // Still here: the program goes on with ordinary pages.
#else
    (void)argv;
#endif
}

}  // namespace kv::converter
