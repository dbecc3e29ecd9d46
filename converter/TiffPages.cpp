#include "converter/TiffPages.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_set>

namespace kv::converter {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

class TiffReader {
public:
    explicit TiffReader(std::FILE* file) : file_(file) {}

    bool ReadByteOrder() {
        unsigned char mark[2];
        if (!ReadBytes(0, mark, 2)) return false;
        if (mark[0] == 'I' && mark[1] == 'I') {
            bigEndian_ = false;
        } else if (mark[0] == 'M' && mark[1] == 'M') {
            bigEndian_ = true;
        } else {
            return false;
        }
        return true;
    }

    bool ReadUInt16(uint32_t offset, uint32_t& value) { return ReadNumber(offset, 2, value); }
    bool ReadUInt32(uint32_t offset, uint32_t& value) { return ReadNumber(offset, 4, value); }

private:
    bool ReadBytes(uint64_t offset, unsigned char* bytes, size_t count) {
        // fseek's long is 32 bits on Windows.
        if (offset > static_cast<uint64_t>(std::numeric_limits<long>::max())) return false;
        if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
        return std::fread(bytes, 1, count, file_) == count;
    }

    bool ReadNumber(uint64_t offset, size_t size, uint32_t& value) {
        unsigned char bytes[4];
        if (!ReadBytes(offset, bytes, size)) return false;
        value = 0;
        for (size_t i = 0; i < size; ++i) {
            const size_t index = bigEndian_ ? i : size - 1 - i;
            value = (value << 8) | bytes[index];
        }
        return true;
    }

    std::FILE* file_;
    bool bigEndian_ = false;
};

// TIFF readers count directories in 16 bits; a longer chain cannot be paged through by the
// loader and is taken for a hostile file rather than walked on.
constexpr int32_t kMaxPages = 65535;

}  // namespace

int32_t CountTiffPages(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return -1;
    TiffReader reader(file.get());
    uint32_t offset = 0;
    if (!reader.ReadByteOrder() || !reader.ReadUInt32(4, offset)) return -1;

    std::unordered_set<uint32_t> visited;
    int32_t count = 0;
    while (offset != 0) {
        if (!visited.insert(offset).second) break;
        if (count == kMaxPages) return -1;
        uint32_t entryCount = 0;
        if (!reader.ReadUInt16(offset, entryCount)) return -1;
        ++count;
        const uint64_t next = uint64_t{offset} + 2 + 12 * uint64_t{entryCount};
        if (next > 0xFFFFFFFF || !reader.ReadUInt32(static_cast<uint32_t>(next), offset)) {
            return -1;
        }
    }
    return count;
}

}  // namespace kv::converter
