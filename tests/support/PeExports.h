// Reads the names in a PE file's export table (a 32- or 64-bit DLL), from the file's bytes alone,
// so the same check runs natively and under Wine.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv::test {

// The exported names in table order, or nothing when the file is not a PE image with an export
// table that lies inside the file.
std::optional<std::vector<std::string>> ReadPeExportNames(const std::string& path);

struct ExportDifference {
    std::vector<std::string> missing;  // expected but not exported
    std::vector<std::string> extra;    // exported but not expected
    bool Empty() const { return missing.empty() && extra.empty(); }
};

ExportDifference CompareExports(std::vector<std::string> actual, std::vector<std::string> expected);

// Expected names from a text file: one per line; blank lines and lines starting with '#' skipped.
std::optional<std::vector<std::string>> ReadNameList(const std::string& path);

}  // namespace kv::test
