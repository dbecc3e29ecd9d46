#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "converter/Resampler.h"

struct _cmsContext_struct;

// Pages that carry an ICC profile (a phone's Display P3, a camera's Adobe RGB) are converted to
// sRGB, which is how every reader shows the untagged destination files; without that their
// saturated colours come out dull. Little CMS does the conversion.
namespace kv::converter {

// How a page's pixels lie, as the image library holds them.
enum class PixelLayout {
    Bgr8,    // 24-bit colour
    Bgra8,   // 32-bit colour, a fourth byte that stays as it is
    Rgb16,   // 16 bits a sample, red first
    Rgba16,  // the same with alpha
    Cmyk8,   // ink, 0 for none; converted into Bgra8 in the same 4 bytes
    Cmyk16,  // the same at 16 bits a sample; converted into Rgba16
    Gray8,   // grey levels; converted into Bgr8
};

// The profile in a PNG's iCCP chunk: a name of 1 to 79 bytes, a zero, the compression method 0,
// and the profile deflated. False when the chunk is not sound or the profile is over 64 MB.
bool InflatePngProfile(const std::vector<uint8_t>& chunk, std::vector<uint8_t>& profile);

// The colour space a profile describes, from its header.
enum class ProfileSpace { Rgb, Gray, Cmyk, Other };
ProfileSpace SpaceOfProfile(const uint8_t* profile, size_t size);

// One worker's conversions: the last profile's transform is kept for the next page, which in a
// batch of one phone's photos carries the same profile.
class ColourConverter final : public RowFilter {
public:
    ColourConverter();
    ~ColourConverter();
    ColourConverter(const ColourConverter&) = delete;
    ColourConverter& operator=(const ColourConverter&) = delete;

    enum class Outcome {
        Convert,    // Apply converts the pixels
        Unchanged,  // the profile is sRGB (no 8-bit colour moves by more than a level)
        Refused,    // the profile is unusable: Reason() says why
    };
    Outcome Prepare(const uint8_t* profile, size_t size, PixelLayout layout);
    // Converts `count` pixels; `in` and `out` may be the same (the layouts keep their size, but
    // for grey, which goes into 3 bytes a pixel).
    void Apply(const void* in, void* out, size_t count) const;
    const std::string& Reason() const { return reason_; }
    // Converts a row of 32-bit words, prepared as PixelLayout::Bgra8.
    void Filter(uint32_t* words, size_t count) const override { Apply(words, words, count); }
    void FilterInto(uint32_t* words, uint8_t* line, size_t count) const override;

    // Called by Little CMS with this converter's context.
    void Record(const char* text);

private:
    void Forget();
    Outcome Build(const uint8_t* profile, size_t size, PixelLayout layout);
    void PrepareMatrixShaper(void* source, void* srgb);
    template <size_t kInBytes, size_t kOutBytes = kInBytes>
    void ApplyMatrixShaper(const uint8_t* in, uint8_t* out, size_t count) const;

    _cmsContext_struct* context_ = nullptr;
    void* transform_ = nullptr;
    std::vector<uint8_t> profile_;  // the profile the kept transform was made from
    PixelLayout layout_ = PixelLayout::Bgr8;
    Outcome outcome_ = Outcome::Refused;
    std::string reason_;
    std::string heard_;  // Little CMS's last error while building
    // A profile of three curves and a matrix (Display P3, Adobe RGB, most camera profiles) on
    // 8-bit colour: each sample's share of the linear sRGB colour, and the sRGB encoding of
    // linear light, in place of Little CMS's general 8-bit path, which is several times slower.
    // A share holds its three terms (blue, green, red) as fixed-point fields of one 64-bit word,
    // so that a pixel's light is two integer additions; the encoding table reaches below black
    // and above white, so that the sum needs no clamp.
    std::vector<uint64_t> shares_;   // [channel][level], channel R, G, B
    std::vector<uint8_t> encoding_;  // of every index a field can hold
};

}  // namespace kv::converter
