// Where the component looks for its Java runtime library (the javai shim), in order.
#pragma once

#include <string>
#include <vector>

namespace kv::java {

std::vector<std::string> RuntimeLibraryNames();

}  // namespace kv::java
