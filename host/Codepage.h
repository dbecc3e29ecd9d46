// Scripts are UTF-8; the components speak code page 1252.
#pragma once

#include <string>

namespace kvhost {

// UTF-8 to code page 1252. Characters that 1252 lacks become '?'; bytes that are not valid
// UTF-8 are taken as 1252 already, so scripts saved in 1252 work too.
std::string Utf8ToCp1252(const std::string& text);

std::string Cp1252ToUtf8(const std::string& text);

// Compares two 1252 names without regard to the case of letters (accented ones included).
bool SameName(const std::string& a, const std::string& b);

}  // namespace kvhost
