// Writing a file so that a failure leaves nothing half written: the content goes to a
// temporary name beside the destination, which is renamed over it once complete.
#pragma once

#include <functional>
#include <string>

namespace kv::chart {

// write(temporary) writes the whole file and answers whether it succeeded. False, with no
// temporary left behind, when the destination is read-only or any step fails.
bool WriteWhole(const std::string& path, const std::function<bool(const std::string&)>& write);
// The bytes as the whole file.
bool WriteWholeBytes(const std::string& path, const std::string& bytes);

}  // namespace kv::chart
