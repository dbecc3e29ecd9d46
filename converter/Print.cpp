/*
 * Formats printf-style arguments in two vsnprintf passes, one to measure and one to write, and
 * hands the text to a stream or back as a string.
 */
#include "converter/Print.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace kv::converter {

namespace {

std::string FormatList(const char* format, va_list args) {
    va_list measure;
    // vsnprintf uses up the list it reads, so the measuring pass takes a copy and leaves args for
    // the writing pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A negative length means an encoding error; it gives an empty string too.
    if (length <= 0) return {};
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), size_t(length));
}

}  // namespace

void Print(std::ostream& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatList(format, args);
    va_end(args);
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

}  // namespace kv::converter
