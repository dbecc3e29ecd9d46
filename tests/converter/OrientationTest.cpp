#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "converter/Orientation.h"
#include "converter/TiffPages.h"

namespace kv::converter {
namespace {

using Bytes = std::vector<uint8_t>;

// An EXIF block with one directory of the given entries (tag, type, count, value), in either
// byte order; `directory` moves the directory's offset in the header.
Bytes ExifBlock(bool bigEndian, const std::vector<std::vector<uint32_t>>& entries,
                uint32_t directory = 8) {
    Bytes bytes;
    auto put = [&bytes, bigEndian](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = bigEndian ? 8 * (size - 1 - i) : 8 * i;
            bytes.push_back(uint8_t(value >> shift));
        }
    };
    bytes = {uint8_t(bigEndian ? 'M' : 'I'), uint8_t(bigEndian ? 'M' : 'I')};
    put(42, 2);
    put(directory, 4);
    put(uint32_t(entries.size()), 2);
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
        // A SHORT value sits in the first two bytes of the value field.
        put(entry[3], entry[1] == 3 ? 2 : 4);
        if (entry[1] == 3) put(0, 2);
    }
    put(0, 4);
    return bytes;
}

TEST(Orientation, ExifBlocksSoundAndBroken) {
    const std::vector<uint32_t> make = {0x010F, 2, 4, 0};  // an entry before it
    struct Case {
        const char* name;
        Bytes block;
        uint32_t expected;
    };
    Bytes withMark = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes six = ExifBlock(true, {make, {0x0112, 3, 1, 6}});
    withMark.insert(withMark.end(), six.begin(), six.end());
    Bytes cut = ExifBlock(false, {{0x0112, 3, 1, 8}});
    cut.resize(8 + 2 + 9);  // the entry ends inside its value
    Bytes overflowing = ExifBlock(false, {{0x0112, 3, 1, 5}});
    overflowing[8] = 0xFF;  // 255 entries claimed in a block of one
    overflowing[9] = 0;
    const Case cases[] = {
        {"little-endian", ExifBlock(false, {make, {0x0112, 3, 1, 6}}), 6},
        {"big-endian", ExifBlock(true, {{0x0112, 3, 1, 8}}), 8},
        {"behind Exif mark", withMark, 6},
        {"every value", ExifBlock(false, {{0x0112, 3, 1, 3}}), 3},
        {"none", ExifBlock(false, {make}), 1},
        {"zero", ExifBlock(false, {{0x0112, 3, 1, 0}}), 1},
        {"nine", ExifBlock(false, {{0x0112, 3, 1, 9}}), 1},
        {"huge", ExifBlock(true, {{0x0112, 3, 1, 0xFFFF}}), 1},
        {"LONG type", ExifBlock(false, {{0x0112, 4, 1, 6}}), 1},
        {"two values", ExifBlock(false, {{0x0112, 3, 2, 6}}), 1},
        {"directory outside", ExifBlock(false, {{0x0112, 3, 1, 6}}, 4000), 1},
        {"directory at 2^32 - 1", ExifBlock(false, {{0x0112, 3, 1, 6}}, 0xFFFFFFFF), 1},
        {"cut short", cut, 1},
        {"entries past the end", overflowing, 5},
        {"header only", Bytes{'I', 'I', 42, 0}, 1},
        {"not TIFF", Bytes{'X', 'X', 42, 0, 8, 0, 0, 0, 0, 0}, 1},
        {"empty", Bytes{}, 1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ExifOrientation(test.block.data(), test.block.size()), test.expected)
            << test.name;
    }
    EXPECT_EQ(ExifOrientation(nullptr, 100), 1u);
}

// A TIFF page's own tag, with the same rules: one SHORT of 1 to 8.
TEST(Orientation, TiffTag) {
    struct Case {
        std::vector<uint32_t> entry;
        uint32_t expected;
    };
    const Case cases[] = {
        {{274, 3, 1, 6}, 6}, {{274, 3, 1, 9}, 1}, {{274, 4, 1, 6}, 1},
        {{274, 3, 2, 6}, 1}, {{275, 3, 1, 6}, 1},
    };
    test::TempDir dir;
    for (const Case& test : cases) {
        for (bool bigEndian : {false, true}) {
            const Bytes bytes = ExifBlock(bigEndian, {test.entry});
            test::WriteFile(dir / "t.tif", bytes);
            File file;
            ASSERT_TRUE(OpenForReading(file, dir / "t.tif"));
            EXPECT_EQ(ReadTiffOrientation(file, bigEndian, 8), test.expected)
                << test.entry[1] << " " << test.entry[2] << " " << test.entry[3];
        }
    }
}

}  // namespace
}  // namespace kv::converter
