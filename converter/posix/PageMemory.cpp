#include "converter/PageMemory.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/PixelImage.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kv::converter {

// The C library maps a block this large afresh and unmaps it on free, so every page would fault
// its memory in again and the kernel would zero it (it cost as much as decoding the page).
// Instead blocks come from the heap, which keeps freed memory up to the kept size for the next
// page and gives back more than that, so one huge picture does not pin its memory for the rest of
// the batch. (A block larger than a worker's heap can be is still mapped, and unmapped on free.)
// With transparent huge pages the memory comes 2 MB at a time: glibc asks the kernel for them
// only when its tunable says so, and reads its tunables once, at start-up: hence the restart with
// the tunable set. A GLIBC_TUNABLES that already names the setting is left as it is (=0 keeps
// ordinary pages and no restart).
void PreparePageMemory(char** argv) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    constexpr const char* kSetting = "glibc.malloc.hugetlb";
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (!tunables || !std::strstr(tunables, kSetting)) {
        std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
        value += std::string(kSetting) + "=1";
        if (setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0) execv("/proc/self/exe", argv);
        // Still here: the program goes on with ordinary pages.
    }
    const int kept = int(kKeptBufferPixels * sizeof(uint32_t));
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, kept);
    // A worker's heap is made whole at once, rather than grown a little at a time: only memory
    // asked for in one piece comes in huge pages.
    mallopt(M_TOP_PAD, kept);
#else
    (void)argv;
#endif
}

// A worker's heap is made whole, in huge pages, when it first grows (PreparePageMemory).
void CommitPageBlock(void*, size_t) {}

}  // namespace kv::converter
