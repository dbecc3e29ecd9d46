#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "converter/ColourProfile.h"
#include "converter/Orientation.h"
#include "converter/Resampler.h"

struct FIBITMAP;

namespace kv::converter {

class PendingFile;
class RgbImage;
class SourceFile;

struct LibraryBitmapDeleter {
    void operator()(FIBITMAP* bitmap) const;
};

// Pixel memory from AllocatePageBlock.
struct PixelBlockDeleter {
    void operator()(unsigned char* block) const;
};

// A page as the image library decoded it, kept in the library's own layout (1 to 32 bits a
// pixel, palettes, 16-bit colour): the resampler reads it a block of rows at a time, converted
// to 32-bit words only as they are needed, so no full-size copy is ever made. Rows are numbered as
// the library stores them (bottom row first) and written back in the same order, so images are
// never flipped.
//
// A page whose metadata says how it stands (a portrait photo stored on its side) is given as it
// stands: Width and Height are the upright size, and the resampler turns it as it reduces it.
class SourceImage final : public RowSource {
public:
    int32_t Width() const { return turn_.transposed ? height_ : width_; }
    int32_t Height() const { return turn_.transposed ? width_ : height_; }
    // Whether the page's rows are its upright rows as they lie.
    bool Upright() const { return turn_.IsNone(); }

    // False for a file the library cannot decode, and for a picture over the pixel budget.
    bool Load(const std::string& path, int page);
    bool Load(const SourceFile& source, int page);
    // Lets go of the decoded picture; the row buffer is kept unless it is a huge one.
    void Release();
    // What the last Load left out of the page and why (a colour profile it could not use), on
    // one line; empty when nothing was.
    const std::string& Note() const { return note_; }

    // Words as the 32-bit pixel buffer holds them: blue, green, red, and a fourth byte that is
    // 0xFF for a 24-bit picture.
    const uint32_t* Rows(int32_t first, int32_t count) override;
    // The rows of a 24-bit picture as they lie.
    const uint8_t* Row24(int32_t y) override;

    // The target may be placed over the decoded rows (RgbImage::Place): the page is then spent,
    // good only for saving the target and for Release. The size is the upright one.
    bool ResampleInto(RgbImage& target, int32_t newWidth, int32_t newHeight);
    // The picture at its own size, under a temporary name that the caller commits; scratch
    // holds the 24-bit rows of a picture that is not 24-bit already.
    bool SaveTo(PendingFile& file, const std::string& path, RgbImage& scratch);
    bool Save(const std::string& path);

private:
    void ConvertPageColours();
    bool ResampleTurnedInPlace(RgbImage& target, int32_t newWidth, int32_t newHeight,
                               const RowFilter* colour);

    // The pixels of a page decoded by ReadJpegPage, which the bitmap points at: declared first,
    // gone last.
    std::unique_ptr<unsigned char, PixelBlockDeleter> pixels_;
    std::unique_ptr<FIBITMAP, LibraryBitmapDeleter> bitmap_;
    bool rgb24_ = false;  // 24-bit colour in blue, green, red order
    bool light_ = false;  // floating-point samples that are LogLuv light, not colour values
    Turn turn_;
    ColourConverter colour_;
    // 8-bit colour still in its profile's space: converted as the destination rows are made, or
    // on the page itself before a destination as large as it (ConvertPageColours).
    bool colourPending_ = false;
    std::string note_;
    int32_t width_ = 0;  // as stored
    int32_t height_ = 0;
    std::vector<uint32_t> rows_;
    int32_t rowsFirst_ = 0;
    int32_t rowsCount_ = 0;
};

}  // namespace kv::converter
