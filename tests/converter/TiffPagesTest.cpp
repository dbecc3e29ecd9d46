/*
 * Checks that counting the pages of a TIFF follows its chain of directories correctly and ends on
 * damaged or circular chains. TiffBuilder assembles files in memory, in either byte order; a test
 * adds directories first, then links them by the offsets it got back, writes the bytes to a
 * temporary folder and has CountTiffPages read them. A result of -1 stands for a file that cannot
 * be read as a TIFF, which is distinct from 0 for a valid header with no directory.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "converter/TiffPages.h"

namespace kv::converter {
namespace {

using test::TempDir;
using Bytes = std::vector<unsigned char>;

// A TIFF skeleton: header, then directories with `entries` entries each, chained by `next`
// (byte offsets, 0 ends the chain). Only the structure that page counting reads is real.
class TiffBuilder {
public:
    // Writes the 8-byte header: byte order mark, the number 42 and the offset of the first
    // directory, which stays 0 until SetFirst. The first directory added therefore lands at offset
    // 8.
    explicit TiffBuilder(bool bigEndian) : bigEndian_(bigEndian) {
        bytes_ = {static_cast<unsigned char>(bigEndian ? 'M' : 'I'),
                  static_cast<unsigned char>(bigEndian ? 'M' : 'I')};
        Put(42, 2);
        Put(0, 4);
    }
    // Appends a 2-byte entry count, 12 zero bytes per entry and a 4-byte next offset of 0, so a
    // directory ends the chain until it is linked. The returned offset is what the linking methods
    // need.
    uint32_t AddDirectory(uint16_t entries) {
        const auto offset = uint32_t(bytes_.size());
        Put(entries, 2);
        bytes_.resize(bytes_.size() + 12u * entries, 0);
        Put(0, 4);
        return offset;
    }
    void Link(uint32_t at, uint32_t value) { PutAt(at, value, 4); }
    void SetFirst(uint32_t offset) { PutAt(4, offset, 4); }
    // The next offset sits behind the entry table, so entries must be the number given to
    // AddDirectory; another number would overwrite different bytes. With 3 entries at offset 8 the
    // field is at 8 + 2 + 36 = 46.
    void LinkDirectory(uint32_t directory, uint16_t entries, uint32_t next) {
        Link(directory + 2 + 12u * entries, next);
    }
    Bytes& Data() { return bytes_; }

private:
    void Put(uint32_t value, int size) {
        bytes_.resize(bytes_.size() + size_t(size));
        PutAt(uint32_t(bytes_.size()) - uint32_t(size), value, size);
    }
    // Overwrites bytes that already exist; Put grows the buffer before calling it. For 42 in two
    // bytes the shifts are 8, 0 in big-endian order, giving 0, 42, and 0, 8 in little-endian
    // order, giving 42, 0.
    void PutAt(uint32_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian_ ? 8 * (size - 1 - i) : 8 * i;
            bytes_[at + size_t(i)] = static_cast<unsigned char>(value >> shift);
        }
    }
    bool bigEndian_;
    Bytes bytes_;
};

// Directory i has 3 + i entries, so each differs in length and a reader assuming a fixed size
// would go astray. Linking needs a second pass because a directory's successor has no offset until
// it is added. At least one directory is required, and two with cycleBack, which leads the last
// one back to the second.
Bytes Chain(bool bigEndian, int directories, bool cycleBack) {
    TiffBuilder tiff(bigEndian);
    std::vector<uint32_t> offsets;
    for (int i = 0; i < directories; ++i) offsets.push_back(tiff.AddDirectory(uint16_t(3 + i)));
    tiff.SetFirst(offsets[0]);
    for (int i = 0; i + 1 < directories; ++i) {
        tiff.LinkDirectory(offsets[size_t(i)], uint16_t(3 + i), offsets[size_t(i) + 1]);
    }
    if (cycleBack) {
        tiff.LinkDirectory(offsets.back(), uint16_t(3 + directories - 1), offsets[1]);
    }
    return tiff.Data();
}

struct Case {
    const char* name;
    Bytes file;
    int32_t expected;
};

TEST(CountTiffPages, Chains) {
    Bytes pastEnd = Chain(false, 1, false);
    // Changes the low byte of the offset from 8 to 240, in a file of only 50 bytes.
    pastEnd[4] = 0xF0;  // first offset far beyond the end
    Bytes truncatedTable = Chain(true, 2, false);
    // Leaves 84 of 104 bytes, which cuts into the second directory's table at 52 to 100. The
    // intact first directory does not rescue the count: the result is -1, not 1.
    truncatedTable.resize(truncatedTable.size() - 20);
    Bytes selfLoop = Chain(false, 1, false);
    // Byte 46 is the low byte of the next offset, so in little-endian order this single byte sets
    // the whole field.
    selfLoop[8 + 2 + 36] = 8;  // the only directory names itself as next
    // A chain that loops counts each directory once and is not an error: four directories leading
    // back to the second give 4.
    const std::vector<Case> cases = {
        {"three directories, little-endian", Chain(false, 3, false), 3},
        {"three directories, big-endian", Chain(true, 3, false), 3},
        {"first offset past the end", pastEnd, -1},
        {"truncated entry table", truncatedTable, -1},
        {"no directory at all", {'I', 'I', 42, 0, 0, 0, 0, 0}, 0},
        {"chain back to the second directory", Chain(true, 4, true), 4},
        {"directory pointing at itself", selfLoop, 1},
        {"not a TIFF byte order", {'X', 'Y', 42, 0, 8, 0, 0, 0, 0, 0}, -1},
        {"shorter than a header", {'I', 'I', 42}, -1},
    };
    TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = dir / "case.tif";
        // Each row overwrites the same file, which is closed again before the count reads it.
        test::WriteFile(path, test.file);
        EXPECT_EQ(CountTiffPages(path), test.expected);
    }
    EXPECT_EQ(CountTiffPages(dir / "missing.tif"), -1);
}

// Thousands of tiny directories chained in a long loop still end at once.
TEST(CountTiffPages, LongCycleEnds) {
    TiffBuilder tiff(false);
    std::vector<uint32_t> offsets;
    for (int i = 0; i < 5000; ++i) offsets.push_back(tiff.AddDirectory(0));
    tiff.SetFirst(offsets[0]);
    for (size_t i = 0; i < offsets.size(); ++i) {
        // The modulo links the last directory back to the first. With no entries, the next offset
        // directly follows the entry count.
        tiff.LinkDirectory(offsets[i], 0, offsets[(i + 1) % offsets.size()]);
    }
    TempDir dir;
    test::WriteFile(dir / "loop.tif", tiff.Data());
    // The exact number also rules out ending the loop by a smaller cap on the number of pages.
    EXPECT_EQ(CountTiffPages(dir / "loop.tif"), 5000);
}

}  // namespace
}  // namespace kv::converter
