// The exported files' headers, byte by byte.
#include <gtest/gtest.h>

#include "chart/output/PlaceableMetafile.h"
#include "platform/BmpFormat.h"
#include "platform/ByteOrder.h"

namespace kv::chart {
namespace {

using namespace kv::platform;

// The 22-byte header ends with a checksum at offset 20: the exclusive or of the ten 16-bit words
// before it. The 32-bit key enters as its two halves, low word first as it lies in the file.
TEST(PlaceableHeader, FieldsAndChecksumOfTheDefaultRectangle) {
    const auto header = MakePlaceableHeader(1, 1, 638, 478);
    EXPECT_EQ(GetLe32(header.data()), 0x9AC6CDD7u);
    EXPECT_EQ(GetLe16(header.data() + 4), 0);
    EXPECT_EQ(GetLe16(header.data() + 6), 1);
    EXPECT_EQ(GetLe16(header.data() + 8), 1);
    EXPECT_EQ(GetLe16(header.data() + 10), 638);
    EXPECT_EQ(GetLe16(header.data() + 12), 478);
    EXPECT_EQ(GetLe16(header.data() + 14), 10);
    EXPECT_EQ(GetLe32(header.data() + 16), 0u);
    const std::uint16_t expected = 0xCDD7 ^ 0x9AC6 ^ 0 ^ 1 ^ 1 ^ 638 ^ 478 ^ 10 ^ 0 ^ 0;
    EXPECT_EQ(GetLe16(header.data() + 20), expected);
}

// The header stores bounds as 16-bit words, so larger values lose their upper bits: -5 becomes
// 65536 - 5 = 0xFFFB, 0x10000 becomes 0 and 70000 becomes 4464. The checksum has to be taken over
// these cut words, since a reader sees only them.
TEST(PlaceableHeader, BoundsAreCutTo16BitsAndTheChecksumFollows) {
    struct Case {
        std::int32_t left, top, right, bottom;
        std::uint16_t l16, t16, r16, b16;
    };
    const Case cases[] = {
        {-5, -7, 100, 50, 0xFFFB, 0xFFF9, 100, 50},
        {0x12345, 2, 0x10000, 70000, 0x2345, 2, 0, static_cast<std::uint16_t>(70000 - 65536)},
    };
    for (const Case& c : cases) {
        const auto header = MakePlaceableHeader(c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(GetLe16(header.data() + 6), c.l16);
        EXPECT_EQ(GetLe16(header.data() + 8), c.t16);
        EXPECT_EQ(GetLe16(header.data() + 10), c.r16);
        EXPECT_EQ(GetLe16(header.data() + 12), c.b16);
        EXPECT_EQ(GetLe16(header.data() + 20),
                  0xCDD7 ^ 0x9AC6 ^ c.l16 ^ c.t16 ^ c.r16 ^ c.b16 ^ 10);
    }
}

TEST(DibLayout, DepthTableAndRowPaddingPerDisplayDepth) {
    struct Case {
        std::uint16_t planes, bits;
        std::int32_t width;
        std::uint16_t fileBits;
        std::uint32_t table, rowSize, pixelOffset;
    };
    // Rows are padded to a multiple of 4 bytes: 638 pixels of 24 bits take 1914 bytes and are
    // stored as 1916, and 638 pixels of 4 bits take 319 and are stored as 320. The pixel offset is
    // 14 + 40 header bytes plus 4 for each table entry, so 16 colours give 54 + 64 = 118 and 256
    // give 54 + 1024 = 1078.
    const Case cases[] = {
        {1, 1, 638, 1, 2, 80, 62},     // monochrome keeps its two-entry table
        {1, 2, 638, 4, 16, 320, 118},  // 2 bits widened to the 16-colour form
        {1, 4, 638, 4, 16, 320, 118},
        {4, 1, 638, 4, 16, 320, 118},  // four planes of one bit are 16 colours
        {1, 8, 638, 8, 256, 640, 1078},
        {1, 16, 638, 24, 0, 1916, 54},
        {1, 24, 638, 24, 0, 1916, 54},
        {1, 32, 1, 24, 0, 4, 54},
        {1, 24, 3, 24, 0, 12, 54},
    };
    for (const Case& c : cases) {
        DibLayout layout;
        ASSERT_TRUE(ComputeDibLayout(c.width, 478, c.planes, c.bits, layout));
        EXPECT_EQ(layout.bitsPerPixel, c.fileBits) << c.planes << "x" << c.bits;
        EXPECT_EQ(layout.tableEntries, c.table) << c.planes << "x" << c.bits;
        EXPECT_EQ(layout.rowSize, c.rowSize) << c.planes << "x" << c.bits;
        EXPECT_EQ(layout.imageSize, c.rowSize * 478);
        EXPECT_EQ(layout.pixelOffset(), c.pixelOffset);
    }
}

TEST(DibLayout, EmptyOrOversizedBitmapsAreRefused) {
    DibLayout layout;
    EXPECT_FALSE(ComputeDibLayout(0, 10, 1, 24, layout));
    EXPECT_FALSE(ComputeDibLayout(10, -1, 1, 24, layout));
    EXPECT_FALSE(ComputeDibLayout(10, 10, 0, 24, layout));
    // At 24 bits in the file, a row takes 300,000 bytes and the image 30,000,000,000, far past the
    // 32-bit size fields of a BMP.
    EXPECT_FALSE(ComputeDibLayout(100000, 100000, 1, 32, layout));
}

TEST(BmpFileHeader, SizesAndOffsetFollowTheColourCount) {
    struct Case {
        std::uint32_t colours, imageSize, offset;
    };
    // A colour count of 1 << 24 means there is no table, so the pixels start at 54 directly after
    // the headers. With 16 colours the offset is 118 and the file size 118 + 320 = 438.
    const Case cases[] = {{2, 80, 62}, {16, 320, 118}, {256, 640, 1078}, {1u << 24, 1916, 54}};
    for (const Case& c : cases) {
        const auto header = MakeBmpFileHeader(c.colours, c.imageSize);
        EXPECT_EQ(header[0], 'B');
        EXPECT_EQ(header[1], 'M');
        EXPECT_EQ(GetLe32(header.data() + 2), c.offset + c.imageSize);
        EXPECT_EQ(GetLe32(header.data() + 6), 0u);
        EXPECT_EQ(GetLe32(header.data() + 10), c.offset);
    }
}

// A 32-bit display is described as 24 bits per pixel, matching the rows the layout computes: 1916
// x 478 = 915,848 bytes. The height is stored positive, which in a BMP means the bottom row comes
// first.
TEST(BmpFileHeader, InfoHeaderCarriesTheLayout) {
    DibLayout layout;
    ASSERT_TRUE(ComputeDibLayout(638, 478, 1, 32, layout));
    std::uint8_t header[40];
    WriteInfoHeader(layout, header);
    EXPECT_EQ(GetLe32(header), 40u);
    EXPECT_EQ(GetLe32(header + 4), 638u);
    EXPECT_EQ(GetLe32(header + 8), 478u);
    EXPECT_EQ(GetLe16(header + 12), 1);
    EXPECT_EQ(GetLe16(header + 14), 24);
    EXPECT_EQ(GetLe32(header + 16), 0u);
    EXPECT_EQ(GetLe32(header + 20), 1916u * 478);
    // The last 16 bytes, for resolution and colour counts, must be written as zero; the array
    // starts uninitialised, so skipped fields would hold stray values.
    for (int offset = 24; offset < 40; offset += 4) EXPECT_EQ(GetLe32(header + offset), 0u);
}

}  // namespace
}  // namespace kv::chart
