#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "converter/FileSystem.h"
#include "converter/TiffPages.h"

namespace kv::converter {

// A source file opened once for all of its pages: a many-page TIFF is read from this one handle,
// each page starting at its own directory, instead of reopening the file and walking its chain
// again for every page.
class SourceFile {
public:
    // False when the path is not a regular file or cannot be opened, and for a TIFF whose
    // directory chain cannot be read.
    bool Open(const std::string& path, bool tiff);
    void Close();

    const std::string& Path() const { return path_; }
    int32_t PageCount() const { return tiff_ ? int32_t(chain_.directories.size()) : 1; }
    bool IsTiff() const { return tiff_; }
    const TiffChain& Chain() const { return chain_; }
    const std::shared_ptr<const platform::File>& File() const { return file_; }

private:
    std::string path_;
    std::shared_ptr<const platform::File> file_;
    TiffChain chain_;
    bool tiff_ = false;
};

}  // namespace kv::converter
