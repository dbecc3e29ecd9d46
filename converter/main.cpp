#include <cstdio>
#include <iostream>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"
#include "converter/PageMemory.h"

int main(int argc, char** argv) {
    using namespace kv::converter;
    PreparePageMemory(argv);
    // Every message is flushed as it is written (Print). Without a buffer of its own, the C
    // runtime of Windows writes a console's output, and the null device's, a byte at a time: a
    // system call and a console query for each byte.
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    try {
        BatchConverter converter;
        // Started before the arguments are read, also when only the usage text is written.
        ImageLibrarySession imageLibrary;
        if (converter.ParseArguments(argc, argv, std::cout)) converter.Run(std::cout);
    } catch (const std::exception& error) {
        std::cout << error.what() << "\n";
    }
    std::cout.flush();
    return 0;
}
