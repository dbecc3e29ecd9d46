// Layout of BMP files: a device bitmap's depth decides the bits per pixel of the file, its colour
// table and the row padding. Pure arithmetic, shared by the chart's export, kvhost and the tests.
#pragma once

#include <array>
#include <cstdint>

namespace kv::platform {

inline constexpr std::uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr std::uint32_t kBmpFileHeaderSize = 14;

struct DibLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitsPerPixel = 0;  // as written in the file
    std::uint32_t tableEntries = 0;  // colour table entries written after the 40-byte header
    std::uint32_t rowSize = 0;       // bytes per row, padded to a multiple of 4
    std::uint32_t imageSize = 0;     // rowSize * height
    std::uint32_t headerBlockSize() const { return kBitmapInfoHeaderSize + 4 * tableEntries; }
    std::uint32_t pixelOffset() const { return kBmpFileHeaderSize + headerBlockSize(); }
};

// planes and bitsPixel as the device bitmap reports them. Above 256 colours the file is 24 bits
// per pixel with no table. Every depth up to 8 bits keeps its own depth and gets room for its whole
// colour table (1-bit displays too), except 2 bits, which no BMP reader accepts: such bitmaps are
// widened to 4 bits with the standard 16-colour table. Returns false for an empty bitmap or an
// image too large for the file's 32-bit sizes.
bool ComputeDibLayout(std::int32_t width, std::int32_t height, std::uint16_t planes,
                      std::uint16_t bitsPixel, DibLayout& layout);

// The colour count that a header's bits per pixel stand for (0 for "more than 256": no table).
std::uint32_t ColourTableEntries(std::uint16_t bitsPerPixel);

using BmpFileHeaderBytes = std::array<std::uint8_t, kBmpFileHeaderSize>;
// "BM", file size, two reserved words, pixel offset; colours as ColourTableEntries gives them.
BmpFileHeaderBytes MakeBmpFileHeader(std::uint32_t colours, std::uint32_t imageSize);

// 40-byte BITMAPINFOHEADER of the layout; resolutions and colour counts stay 0.
void WriteInfoHeader(const DibLayout& layout, std::uint8_t* header40);

// The standard 16-colour table, as red, green, blue per index.
struct PaletteEntry {
    std::uint8_t red, green, blue;
};
extern const std::array<PaletteEntry, 16> kStandard16Colours;

}  // namespace kv::platform
