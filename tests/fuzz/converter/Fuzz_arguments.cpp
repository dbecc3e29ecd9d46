/*
 * Builds a command line from the input, has the batch converter parse it and, if it is accepted,
 * computes target sizes and a target name under the parsed options.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"

// Arguments separated by NUL bytes. Accepted options then go through the size arithmetic and
// the naming of destinations; nothing touches the file system.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static kv::converter::ImageLibrarySession library;
    std::vector<std::string> arguments = {"pixoran"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            // Two NULs in a row give an empty argument, which the parser must cope with too.
            arguments.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    // Text after the last NUL counts as an argument; an input ending in NUL adds no extra empty
    // one.
    if (!current.empty()) arguments.push_back(current);
    std::vector<const char*> argv;
    // The pointers borrow from the strings, so arguments must not change from here on.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    kv::converter::BatchConverter converter;
    std::ostringstream out;
    if (!converter.ParseArguments(int(argv.size()), argv.data(), out)) return 0;
    for (const auto& [w, h] : {std::pair{1, 1}, {640, 480}, {65535, 3}, {2, 65535}}) {
        int32_t width = 0, height = 0;
        converter.ComputeTargetSize(w, h, width, height);
        (void)kv::converter::IsTooLarge(width, height);
    }
    std::string name;
    converter.MakeTargetName("dir/sub/photo.tif", 11, 12, name);
    return 0;
}
