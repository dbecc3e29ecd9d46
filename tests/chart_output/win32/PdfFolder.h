// The folder where the CUPS PDF printer that the Wine test runner sets up writes its files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::chart::test {

class PdfFolder {
public:
    explicit PdfFolder(std::string unixDir) : dir_(std::move(unixDir)) {}

    int Count() const { return static_cast<int>(Names().size()); }
    // Waits (at most a minute) for the PDF count to reach `count` and the newest file to stop
    // growing; that file's Unix path, or "" when none came.
    std::string WaitFor(int count) const;
    // The Unix path of the newest PDF, or "".
    std::string Newest() const;

private:
    std::vector<std::string> Names() const;

    std::string dir_;
};

// The printer's folder when there is a printer to print on (the runner sets one up when root).
std::optional<PdfFolder> PdfPrinterFolder();

}  // namespace kv::chart::test
