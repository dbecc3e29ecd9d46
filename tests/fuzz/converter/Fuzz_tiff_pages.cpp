#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "converter/TiffPages.h"

// Page counting reads a file by name, so each input is written to a scratch file first. It must
// end (bounded time) and answer -1 or a count no larger than the file allows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/converter-fuzz-" + std::to_string(getpid()) + ".tif";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const int32_t count = kv::converter::CountTiffPages(path);
    if (count < -1 || count > 65535) __builtin_trap();
    return 0;
}
