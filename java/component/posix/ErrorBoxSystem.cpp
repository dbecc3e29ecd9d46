// The error box natively: our own profile reader, and the text on standard error.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ErrorBox.h"

namespace kv::java {

ProfileLookup ErrorFileLookup(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) text << file.rdbuf();
    return ProfileFromText(text.str());
}

void ShowErrorText(const char* text, const char* caption) {
    std::fprintf(stderr, "%s: %s", caption, text);
    std::fflush(stderr);
}

}  // namespace kv::java
