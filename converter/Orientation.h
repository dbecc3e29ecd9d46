#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "converter/FileSystem.h"
#include "converter/Resampler.h"

namespace kv::converter {

class RgbImage;

// How a picture is to be turned to stand upright, as EXIF's and TIFF's Orientation tag says it
// (1 as stored, 2 mirrored, 3 turned half round, 4 upside down, 5 to 8 with rows and columns
// exchanged). Cameras store a portrait photo as a landscape picture with the tag 6 or 8.
//
// In the terms of the resampler, which numbers rows bottom first as the image library stores
// them: whether the upright picture's columns are the stored rows (transposed), and whether the
// stored columns and rows run against the upright axes they become.
struct Turn {
    bool transposed = false;
    bool reverseColumns = false;
    bool reverseRows = false;

    bool IsNone() const { return !transposed && !reverseColumns && !reverseRows; }
};

// The turn for an orientation value; 1, or any value outside 1 to 8, turns nothing.
Turn TurnOf(uint32_t orientation);

// The Orientation entry of an EXIF block: the TIFF structure inside a JPEG's APP1 segment, a
// PNG's eXIf chunk or WebP's EXIF chunk, with or without the "Exif\0\0" in front of it. 1 when
// there is none or the block is not sound (an offset outside the block, an entry that is not one
// SHORT, a value outside 1 to 8).
uint32_t ExifOrientation(const uint8_t* data, size_t size);

// What a file says about its pixels before them, as read here: its EXIF block, its ICC profile,
// and where the library should not be shown the EXIF block (its own reader of it follows
// offsets out of the block). Each is empty when missing or out of reason.
struct ImageMetadata {
    std::vector<uint8_t> exif;
    std::vector<uint8_t> profile;  // the ICC profile itself
    std::vector<uint8_t> iccp;     // a PNG's iCCP chunk: the profile's name, then it compressed
    bool deepColour = false;       // a PNG of 16-bit colour samples: its profile serves 16-bit rows
    // Bytes of the file to be read otherwise by the library, and what as.
    std::vector<std::pair<uint64_t, uint8_t>> hidden;
};

// A JPEG file's first EXIF block (an APP1 segment that starts "Exif\0\0", without those six
// bytes) and its ICC profile (the APP2 segments that start "ICC_PROFILE\0", joined in their
// order: none when one is missing, repeated or out of its count). Every EXIF segment is hidden,
// shown to the library as of another kind.
ImageMetadata ReadJpegMetadata(const File& file);
// A PNG file's eXIf and iCCP chunks.
ImageMetadata ReadPngMetadata(const File& file);
// A WebP file's EXIF and ICCP chunks. The EXIF chunk is hidden: its name changed, and its flag
// in the VP8X chunk cleared.
ImageMetadata ReadWebpMetadata(const File& file);

// Writes the resampler's rows, made in the stored frame with the turn's reversals, into an
// upright destination: a stored-frame row is one destination row, or one destination column
// when the turn is transposed. The destination is allocated at the upright size.
class TurningTarget final : public RowTarget {
public:
    TurningTarget(RgbImage& target, Turn turn, int32_t storedWidth);
    uint32_t* Row(int32_t) override { return row_.data(); }
    void Done(int32_t y) override;

private:
    RgbImage& target_;
    Turn turn_;
    std::vector<uint32_t> row_;
};

// The blocks of one stored axis of sourceSize pixels for targetSize upright ones: BlockSpans, or
// for an axis that runs against its upright one, the upright blocks read from the other end.
std::vector<BlockSpan> SpansOf(int32_t sourceSize, int32_t targetSize, bool reversed);

// The box average of a width x height stored picture into `target` at the upright size
// newWidth x newHeight, turned as it goes: the blocks are those of the upright picture, so the
// result is, pixel for pixel, that of turning the whole picture first and then reducing it.
// `filter`, when given, works on each row of averages.
bool ResampleTurned(RowSource& source, int32_t width, int32_t height, Turn turn, RgbImage& target,
                    int32_t newWidth, int32_t newHeight, const RowFilter* filter = nullptr);

// A picture reduced in the stored frame, with SpansOf's blocks, turned upright into `target`,
// which has the upright size already. The two never share memory.
void TurnImage(RgbImage& stored, Turn turn, RgbImage& target);

}  // namespace kv::converter
