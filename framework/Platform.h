// What the framework asks of the platform (framework/win32, framework/posix).
#pragma once

#include <string>

#include "framework/Errors.h"

namespace kv {

// A lookup into the profile file at `path`; every answer empty when the file is missing.
ProfileLookup ErrorFileLookup(const std::string& path);

// Shows the error box text and waits until the user has read it.
void ShowErrorText(const char* text, const char* caption);

}  // namespace kv
