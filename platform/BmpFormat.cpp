/*
 * Works out how a bitmap is stored in a BMP file and writes its two headers in little-endian
 * order. ComputeDibLayout comes first: it turns a device's size and depth into a file depth, row
 * size and image size, and WriteInfoHeader then puts that layout into bytes. MakeBmpFileHeader
 * takes the colour count and image size separately, and they must agree with the same layout for
 * the pixel offset to be right.
 */
#include "platform/BmpFormat.h"

#include <limits>

#include "platform/ByteOrder.h"

namespace kv::platform {

const std::array<PaletteEntry, 16> kStandard16Colours = {{{0, 0, 0},
                                                          {128, 0, 0},
                                                          {0, 128, 0},
                                                          {128, 128, 0},
                                                          {0, 0, 128},
                                                          {128, 0, 128},
                                                          {0, 128, 128},
                                                          {128, 128, 128},
                                                          {192, 192, 192},
                                                          {255, 0, 0},
                                                          {0, 255, 0},
                                                          {255, 255, 0},
                                                          {0, 0, 255},
                                                          {255, 0, 255},
                                                          {0, 255, 255},
                                                          {255, 255, 255}}};

// Depths of 1, 4 and 8 give 2, 16 and 256 entries; deeper pixels hold their colour themselves and
// need no table.
std::uint32_t ColourTableEntries(std::uint16_t bitsPerPixel) {
    return bitsPerPixel >= 1 && bitsPerPixel <= 8 ? 1u << bitsPerPixel : 0;
}

// Depths such as 16 and 32 are stored as 24 bits, and 2 is widened to 4, because 2 is not among
// the standard BMP depths.
static std::uint16_t FileBitsPerPixel(std::uint32_t deviceBits) {
    if (deviceBits > 8) return 24;
    if (deviceBits == 2) return 4;
    return static_cast<std::uint16_t>(deviceBits);
}

// Use the layout only after a true result: an image that is too large is refused when some fields
// have already been set.
bool ComputeDibLayout(std::int32_t width, std::int32_t height, std::uint16_t planes,
                      std::uint16_t bitsPixel, DibLayout& layout) {
    // A device may spread a pixel over planes: 4 planes of 1 bit count as 4 bits.
    const std::uint32_t deviceBits = std::uint32_t{planes} * bitsPixel;
    if (width <= 0 || height <= 0 || deviceBits == 0) return false;
    layout.width = width;
    layout.height = height;
    layout.bitsPerPixel = FileBitsPerPixel(deviceBits);
    layout.tableEntries = ColourTableEntries(layout.bitsPerPixel);
    const std::uint64_t rowBits = std::uint64_t{layout.bitsPerPixel} * std::uint64_t(width);
    // Rounds up to whole bytes, then to the multiple of 4 that BMP rows need: 10 pixels of 24 bits
    // are 240 bits, 30 bytes, stored as 32.
    const std::uint64_t rowSize = ((rowBits + 7) / 8 + 3) & ~std::uint64_t{3};
    const std::uint64_t imageSize = rowSize * std::uint64_t(height);
    // The file header holds sizes in 32 bits, with room for the headers in front.
    if (imageSize > std::numeric_limits<std::uint32_t>::max() - 2048) return false;
    layout.rowSize = static_cast<std::uint32_t>(rowSize);
    layout.imageSize = static_cast<std::uint32_t>(imageSize);
    return true;
}

BmpFileHeaderBytes MakeBmpFileHeader(std::uint32_t colours, std::uint32_t imageSize) {
    // A count above 256 means direct colour, so no table lies between headers and pixels. With 16
    // colours the pixels start at 14 + 40 + 64 = 118.
    const std::uint32_t tableEntries = colours <= 256 ? colours : 0;
    const std::uint32_t pixelOffset = kBmpFileHeaderSize + kBitmapInfoHeaderSize + 4 * tableEntries;
    BmpFileHeaderBytes header{};
    PutLe16(header.data(), 19778);  // "BM"
    PutLe32(header.data() + 2, pixelOffset + imageSize);
    PutLe32(header.data() + 10, pixelOffset);
    return header;
}

void WriteInfoHeader(const DibLayout& layout, std::uint8_t* header40) {
    // The fields not set below stay zero, which in this header means uncompressed pixels and a
    // colour table of full size for the depth.
    for (std::uint32_t i = 0; i < kBitmapInfoHeaderSize; ++i) header40[i] = 0;
    PutLe32(header40, kBitmapInfoHeaderSize);
    PutLe32(header40 + 4, static_cast<std::uint32_t>(layout.width));
    // A positive height declares the rows bottom-up, so the pixel data must start with the lowest
    // row.
    PutLe32(header40 + 8, static_cast<std::uint32_t>(layout.height));
    PutLe16(header40 + 12, 1);
    PutLe16(header40 + 14, layout.bitsPerPixel);
    PutLe32(header40 + 20, layout.imageSize);
}

}  // namespace kv::platform
