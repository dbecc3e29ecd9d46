#include "converter/Print.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kv::converter {

void Print(std::ostream& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        out.write(text.data(), length);
    }
    va_end(args);
}

}  // namespace kv::converter
