#include <cstdio>
#include <iostream>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"
#include "converter/PageMemory.h"

// A setting that stops the run before it starts (PIXORAN_SHARD). Whatever happens in a run that
// starts, the status is 0.
constexpr int kBadSettingStatus = 2;

int main(int argc, char** argv) {
    using namespace kv::converter;
    int status = 0;
    PreparePageMemory(argv);
    // Every message is flushed as it is written (Print). Without a buffer of its own, the C
    // runtime of Windows writes a console's output, and the null device's, a byte at a time: a
    // system call and a console query for each byte.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    try {
        BatchConverter converter;
        // Started before the arguments are read, also when only the usage text is written.
        ImageLibrarySession imageLibrary;
        if (converter.ParseArguments(argc, argv, std::cout)) {
            if (converter.TakeShardSetting(std::cerr)) {
                converter.Run(std::cout);
            } else {
                status = kBadSettingStatus;
            }
        }
    } catch (const std::exception& error) {
        std::cout << error.what() << "\n";
    }
    std::cout.flush();
    return status;
}
