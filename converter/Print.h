#pragma once

#include <ostream>
#include <string>

namespace kv::converter {

// Writes printf-style text: the program's messages are kept as the format strings they are
// documented as. The stream is flushed after each text, so that a run that is stopped has shown
// every line up to the page it was on.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void Print(std::ostream& out, const char* format, ...);

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
Format(const char* format, ...);

}  // namespace kv::converter
