/*
 * Fills a local handle and stores it in the members last, so a failed Open leaves File() null,
 * IsTiff() false and PageCount() at 1.
 */
#include "converter/SourceFile.h"

namespace kv::converter {

bool SourceFile::Open(const std::string& path, bool tiff) {
    Close();
    auto file = std::make_shared<platform::File>();
    if (!OpenForReading(*file, path)) return false;
    if (tiff && !ReadTiffChain(*file, chain_)) return false;
    path_ = path;
    tiff_ = tiff;
    file_ = std::move(file);
    return true;
}

void SourceFile::Close() {
    file_.reset();
    path_.clear();
    chain_.directories.clear();
    tiff_ = false;
}

}  // namespace kv::converter
