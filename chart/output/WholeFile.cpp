/*
 * Lets a caller-supplied writer fill a temporary file, and puts it in the destination's place only
 * after the writer reports success and the file is found.
 */
#include "chart/output/WholeFile.h"

#include <cstdio>

#include "platform/FileSystem.h"

namespace kv::chart {

bool WriteWhole(const std::string& path, const std::function<bool(const std::string&)>& write) {
    if (platform::IsReadOnlyFile(path)) return false;
    const std::string temporary = path + ".kvpart";
    if (write(temporary) && platform::FindPath(temporary) == platform::PathKind::File &&
        platform::RenameOver(temporary, path))
        return true;
    platform::RemoveFile(temporary);
    return false;
}

bool WriteWholeBytes(const std::string& path, const std::string& bytes) {
    return WriteWhole(path, [&](const std::string& temporary) {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first so that it runs even after a short write; it flushes buffered bytes,
        // so its failure means lost data.
        return std::fclose(file) == 0 && written;
    });
}

}  // namespace kv::chart
