#pragma once

#include <ostream>

namespace kv::converter {

// Writes printf-style text: the program's messages are kept as the format strings they are
// documented as.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Print(std::ostream& out, const char* format, ...);

}  // namespace kv::converter
