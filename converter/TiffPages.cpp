/*
 * Reads just enough of a TIFF's structure to page through it and to answer questions about one
 * directory, without touching pixels. ReadTiffChain finds the byte order and walks the linked
 * directories; the tag functions then take that byte order and one of those offsets, and look
 * through the directory's entries by way of ReadTiffTags. File offsets are worked out in 64 bits
 * and checked against 32 before they are narrowed, so a large offset in a broken file cannot wrap
 * round to a wrong place.
 */
#include "converter/TiffPages.h"

#include <unordered_set>

namespace kv::converter {

namespace {

// Numbers are read in the byte order set last: ReadByteOrder takes it from the file's first two
// bytes, SetByteOrder from a chain read earlier. The File is held by reference and must outlive
// the reader.
class TiffReader {
public:
    explicit TiffReader(const File& file) : file_(file) {}
    bool BigEndian() const { return bigEndian_; }
    void SetByteOrder(bool bigEndian) { bigEndian_ = bigEndian; }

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
        size_t got = 0;
        return file_.ReadAt(offset, bytes, count, &got) == platform::kFileOk && got == count;
    }

    bool ReadNumber(uint64_t offset, size_t size, uint32_t& value) {
        unsigned char bytes[4];
        if (!ReadBytes(offset, bytes, size)) return false;
        value = 0;
        for (size_t i = 0; i < size; ++i) {
            // The most significant byte goes in first: for the little-endian bytes 34 12 the
            // indexes run 1, 0 and the value becomes 0x1234.
            const size_t index = bigEndian_ ? i : size - 1 - i;
            value = (value << 8) | bytes[index];
        }
        return true;
    }

    const File& file_;
    bool bigEndian_ = false;
};

// TIFF readers count directories in 16 bits; a longer chain cannot be paged through by the
// loader and is taken for a hostile file rather than walked on.
constexpr size_t kMaxPages = 65535;

constexpr uint32_t kImageWidth = 256;
constexpr uint32_t kImageLength = 257;
constexpr uint32_t kPhotometric = 262;
constexpr uint32_t kOrientation = 274;
constexpr uint32_t kLogL = 32844;
constexpr uint32_t kLogLuv = 32845;
constexpr uint32_t kShort = 3;
constexpr uint32_t kLong = 4;

// The value of a SHORT or LONG entry with one value, which sits in the entry itself.
bool ReadEntryValue(TiffReader& reader, uint64_t entry, uint32_t& value) {
    uint32_t type = 0;
    // An entry is 12 bytes: tag at 0, type at 2, count at 4, value at 8.
    if (entry + 12 > 0xFFFFFFFF || !reader.ReadUInt16(uint32_t(entry + 2), type)) return false;
    // A SHORT fills only the first two bytes of the value field: read as four, a big-endian 00 05
    // 00 00 would give 0x50000 instead of 5.
    if (type == kShort) return reader.ReadUInt16(uint32_t(entry + 8), value);
    return type == kLong && reader.ReadUInt32(uint32_t(entry + 8), value);
}

}  // namespace

// The one-value entries of a directory that the caller asks for, in one pass over its entries.
namespace {

// `found` says that the value could be read, `present` only that the tag was met, so a tag whose
// value is of some other type can still be tested for.
struct WantedTag {
    uint32_t tag;
    uint32_t* value;
    bool found;
    bool oneShort = false;  // only one SHORT will do
    bool present = false;   // the entry is there, whatever its value
};

// Stricter than ReadEntryValue, which does not look at the count: a LONG or a list of SHORTs is
// refused here.
bool ReadOneShort(TiffReader& reader, uint64_t entry, uint32_t& value) {
    uint32_t type = 0;
    uint32_t count = 0;
    return entry + 12 <= 0xFFFFFFFF && reader.ReadUInt16(uint32_t(entry + 2), type) &&
           type == kShort && reader.ReadUInt32(uint32_t(entry + 4), count) && count == 1 &&
           reader.ReadUInt16(uint32_t(entry + 8), value);
}

bool ReadTiffTags(const File& file, bool bigEndian, uint32_t directory, WantedTag* wanted,
                  size_t wantedCount) {
    TiffReader reader(file);
    reader.SetByteOrder(bigEndian);
    uint32_t count = 0;
    if (!reader.ReadUInt16(directory, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t entry = uint64_t{directory} + 2 + 12 * uint64_t{i};
        uint32_t tag = 0;
        // A directory cut short fails the whole call, even when the wanted tags came before the
        // cut.
        if (entry > 0xFFFFFFFF || !reader.ReadUInt16(uint32_t(entry), tag)) return false;
        for (size_t k = 0; k < wantedCount; ++k) {
            if (tag != wanted[k].tag) continue;
            wanted[k].present = true;
            // When a tag occurs twice, the last entry decides `found`.
            wanted[k].found = wanted[k].oneShort ? ReadOneShort(reader, entry, *wanted[k].value)
                                                 : ReadEntryValue(reader, entry, *wanted[k].value);
        }
    }
    return true;
}

}  // namespace

bool ReadTiffSize(const File& file, bool bigEndian, uint32_t directory, uint32_t& width,
                  uint32_t& height) {
    WantedTag wanted[] = {{kImageWidth, &width, false}, {kImageLength, &height, false}};
    return ReadTiffTags(file, bigEndian, directory, wanted, 2) && wanted[0].found &&
           wanted[1].found;
}

bool IsTiffLogLuv(const File& file, bool bigEndian, uint32_t directory) {
    const uint32_t photometric = ReadTiffPhotometric(file, bigEndian, directory);
    return photometric == kLogL || photometric == kLogLuv;
}

uint32_t ReadTiffPhotometric(const File& file, bool bigEndian, uint32_t directory) {
    uint32_t photometric = 0;
    WantedTag wanted[] = {{kPhotometric, &photometric, false}};
    return ReadTiffTags(file, bigEndian, directory, wanted, 1) && wanted[0].found ? photometric
                                                                                  : kNoPhotometric;
}

bool IsTiffProfiledInk(const File& file, bool bigEndian, uint32_t directory) {
    constexpr uint32_t kSeparated = 5;
    constexpr uint32_t kIccProfile = 34675;
    uint32_t photometric = 0;
    uint32_t profile = 0;
    WantedTag wanted[] = {{kPhotometric, &photometric, false}, {kIccProfile, &profile, false}};
    // An ICC profile is a run of bytes, not a SHORT or LONG, so its entry is tested with
    // `present`; `found` would be false for it.
    return ReadTiffTags(file, bigEndian, directory, wanted, 2) && wanted[0].found &&
           photometric == kSeparated && wanted[1].present;
}

uint32_t ReadTiffOrientation(const File& file, bool bigEndian, uint32_t directory) {
    uint32_t orientation = 0;
    WantedTag wanted[] = {{kOrientation, &orientation, false, true}};
    const bool found = ReadTiffTags(file, bigEndian, directory, wanted, 1) && wanted[0].found;
    return found && orientation >= 1 && orientation <= 8 ? orientation : 1;
}

bool ReadTiffChain(const File& file, TiffChain& chain) {
    TiffReader reader(file);
    uint32_t offset = 0;
    // The offset of the first directory sits at byte 4; a 0 there gives an empty chain, which
    // still counts as success.
    if (!reader.ReadByteOrder() || !reader.ReadUInt32(4, offset)) return false;
    chain.bigEndian = reader.BigEndian();
    chain.directories.clear();
    std::unordered_set<uint32_t> visited;
    while (offset != 0) {
        // Without this a looped chain would be walked until the page limit: for directories at 8,
        // 200, 400 and back to 200, the walk ends with three.
        if (!visited.insert(offset).second) break;
        if (chain.directories.size() == kMaxPages) return false;
        uint32_t entryCount = 0;
        if (!reader.ReadUInt16(offset, entryCount)) return false;
        chain.directories.push_back(offset);
        // The link to the next directory follows the entries: at offset 8 with 10 entries it lies
        // at 8 + 2 + 120 = 130.
        const uint64_t next = uint64_t{offset} + 2 + 12 * uint64_t{entryCount};
        if (next > 0xFFFFFFFF || !reader.ReadUInt32(static_cast<uint32_t>(next), offset)) {
            return false;
        }
    }
    return true;
}

int32_t CountTiffPages(const std::string& path) {
    File file;
    TiffChain chain;
    if (!OpenForReading(file, path) || !ReadTiffChain(file, chain)) return -1;
    return int32_t(chain.directories.size());
}

}  // namespace kv::converter
