#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "converter/Resampler.h"

namespace kv::converter {

class PendingFile;

// Sources above this many pixels are refused from their header, before the library allocates
// anything for them. A page is held once, in the library's layout (3 bytes a pixel for the
// common 24-bit colour); a reduction is written over it, other sizes beside it (3 bytes a pixel,
// at most 300 MB); nothing else grows with the picture. On a 32-bit target, 2^28 pixels (a 16384 x
// 16384 picture, 768 MB in 24-bit colour, one block) and a destination leave room for the program
// and the other workers' pages within the 2 GB address space; deeper layouts of that size (6 or
// more bytes a pixel) fail to load when their memory is not there. A 64-bit target takes 2^29 (a
// 23170 x 23170 picture).
inline constexpr int64_t kMaxSourcePixels =
    sizeof(void*) == 4 ? int64_t{1} << 28 : int64_t{1} << 29;

// Buffers up to this many pixels (a 16-megapixel photo) are kept from page to page; larger ones
// are given back once their page is done.
inline constexpr size_t kKeptBufferPixels = size_t{1} << 24;

// A plain 32-bit pixel buffer: blue in bits 0-7, green 8-15, red 16-23; the fourth byte never
// reaches a destination file. Rows are kept in the order the image library hands them over
// (bottom row first) and given back in the same order, so images are never flipped.
class PixelImage {
public:
    PixelImage() = default;
    ~PixelImage() { Release(); }
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t* Pixels() { return pixels_; }
    const uint32_t* Pixels() const { return pixels_; }

    // Contents are undefined afterwards. The buffer is kept when it is already large enough, so
    // one image reused across pages and files faults its memory in only once.
    bool Allocate(int32_t width, int32_t height);
    void Release();

    bool Save(const std::string& path) const;
    // Writes the image under a temporary name; the caller commits it over the destination.
    bool SaveTo(PendingFile& file, const std::string& path) const;
    // Gives back a buffer larger than kKeptBufferPixels.
    void Trim();

    std::unique_ptr<PixelImage> Resample(int32_t newWidth, int32_t newHeight) const;
    // The same result written into an image the caller keeps (its buffer is reused).
    bool ResampleInto(PixelImage& target, int32_t newWidth, int32_t newHeight) const;

private:
    friend bool ResampleRows(RowSource& source, int32_t width, int32_t height, PixelImage& target,
                             int32_t newWidth, int32_t newHeight);

    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t* pixels_ = nullptr;
    size_t capacity_ = 0;  // in pixel words
};

// A page's destination as the image library's writers take it: 24-bit colour (blue, green, red
// bytes) in rows padded to 4 bytes, in the library's row order. The resampler writes into it
// row by row, so a destination is held once, at 3 bytes a pixel, and is handed to the writer as
// it is. Like PixelImage, it keeps its own buffer from page to page; or its rows lie in memory
// that someone else owns (Place).
class RgbImage final : public RowTarget {
public:
    RgbImage() = default;
    RgbImage(const RgbImage&) = delete;
    RgbImage& operator=(const RgbImage&) = delete;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    size_t Pitch() const { return pitch_; }
    uint8_t* Bits() { return bits_; }
    // The bytes in a row of this many pixels: a multiple of 4, as the library pads them.
    static uint64_t PitchOf(int32_t width) { return (uint64_t(width) * 3 + 3) & ~uint64_t{3}; }

    // Contents are undefined afterwards.
    bool Allocate(int32_t width, int32_t height);
    // The rows are written into `size` bytes at `bits`, which the caller keeps until the image
    // is saved; the image's own buffer stays as it is. Until the next Allocate, Place, Release or
    // Trim. False when the rows do not fit.
    bool Place(uint8_t* bits, size_t size, int32_t width, int32_t height);
    void Release();
    // Gives back a buffer larger than kKeptBufferPixels words, and forgets placed rows.
    void Trim();

    // Room for one row of 32-bit words, packed into row y by Done(y).
    uint32_t* Row(int32_t y) override;
    void Done(int32_t y) override;
    // The filter writes the packed row itself, in place of a pass over its words.
    void DoneFiltered(int32_t y, uint32_t* words, size_t count, const RowFilter& filter) override;
    // Every row of a width x height source, packed as it is.
    bool CopyFrom(RowSource& source, int32_t width, int32_t height);

    // Writes the image under a temporary name; the caller commits it over the destination.
    bool SaveTo(PendingFile& file, const std::string& path);

private:
    void PackRow(const uint32_t* words, int32_t y);
    void ClearPadding(int32_t y);

    void Shape(int32_t width, int32_t height);

    std::unique_ptr<uint8_t[]> own_;
    size_t capacity_ = 0;      // of own_, in bytes
    uint8_t* bits_ = nullptr;  // own_ or placed rows
    size_t pitch_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint32_t> row_;
};

// The bytes of a row of 32-bit words as 24-bit colour: blue, green, red.
void PackRow24(const uint32_t* words, uint8_t* line, int32_t width);

// The box average of a width x height source into target, resized to newWidth x newHeight
// (its buffer reused); an unchanged size copies the rows.
bool ResampleRows(RowSource& source, int32_t width, int32_t height, PixelImage& target,
                  int32_t newWidth, int32_t newHeight);
bool ResampleRows(RowSource& source, int32_t width, int32_t height, RgbImage& target,
                  int32_t newWidth, int32_t newHeight);

}  // namespace kv::converter
