#include <iostream>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"
#include "converter/PageMemory.h"

int main(int argc, char** argv) {
    using namespace kv::converter;
    PreparePageMemory(argv);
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
