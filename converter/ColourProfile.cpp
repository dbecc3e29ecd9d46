#include "converter/ColourProfile.h"

#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "converter/PixelImage.h"

namespace kv::converter {

namespace {

// The ICC header: 128 bytes, the size first and the data colour space at byte 16.
constexpr size_t kHeaderSize = 128;

cmsUInt32Number InputFormat(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Bgr8:
            return TYPE_BGR_8;
        case PixelLayout::Bgra8:
            return TYPE_BGRA_8;
        case PixelLayout::Rgb16:
            return TYPE_RGB_16;
        case PixelLayout::Rgba16:
            return TYPE_RGBA_16;
        case PixelLayout::Cmyk8:
            return TYPE_CMYK_8;
        case PixelLayout::Cmyk16:
            return TYPE_CMYK_16;
        case PixelLayout::Gray8:
            return TYPE_GRAY_8;
    }
    return TYPE_BGR_8;
}

cmsUInt32Number OutputFormat(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Cmyk8:
            return TYPE_BGRA_8;
        case PixelLayout::Cmyk16:
            return TYPE_RGBA_16;
        case PixelLayout::Gray8:
            return TYPE_BGR_8;
        default:
            return InputFormat(layout);
    }
}

bool Fits(cmsColorSpaceSignature space, PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Cmyk8:
        case PixelLayout::Cmyk16:
            return space == cmsSigCmykData;
        case PixelLayout::Gray8:
            return space == cmsSigGrayData;
        default:
            return space == cmsSigRgbData;
    }
}

void LogError(cmsContext context, cmsUInt32Number, const char* text) {
    if (auto* converter = static_cast<ColourConverter*>(cmsGetContextUserData(context))) {
        converter->Record(text);
    }
}

// 24-bit colours (blue, green, red) that probe a conversion: a lattice of the cube and the whole
// grey ramp.
std::vector<uint8_t> ProbeColours() {
    std::vector<uint8_t> colours;
    for (int b = 0; b <= 256; b += 32) {
        for (int g = 0; g <= 256; g += 32) {
            for (int r = 0; r <= 256; r += 32) {
                for (int level : {b, g, r}) colours.push_back(uint8_t(level > 255 ? 255 : level));
            }
        }
    }
    for (int level = 0; level < 256; ++level) colours.insert(colours.end(), 3, uint8_t(level));
    return colours;
}

bool WithinALevel(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > 1) return false;
    }
    return true;
}

// Whether no 8-bit colour moves by more than a level: a lattice of the cube and the whole grey
// ramp, through the same profile as 24-bit colour. The sRGB profiles that cameras and programs
// embed (tabulated curves, version 2 or 4, another chromatic adaptation) differ from Little
// CMS's own by a level here and there; converting by them would change the pixels of every such
// photo for nothing.
bool LeavesColoursAsTheyAre(cmsContext context, cmsHPROFILE profile, cmsHPROFILE srgb) {
    cmsHTRANSFORM probe =
        cmsCreateTransformTHR(context, profile, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    if (!probe) return false;
    const std::vector<uint8_t> colours = ProbeColours();
    std::vector<uint8_t> converted(colours.size());
    cmsDoTransform(probe, colours.data(), converted.data(), cmsUInt32Number(colours.size() / 3));
    cmsDeleteTransform(probe);
    return WithinALevel(converted, colours);
}

}  // namespace

bool InflatePngProfile(const std::vector<uint8_t>& chunk, std::vector<uint8_t>& profile) {
    constexpr size_t kMaxProfile = 64 << 20;
    profile.clear();
    size_t name = 0;
    while (name < chunk.size() && name < 80 && chunk[name] != 0) ++name;
    if (name == 0 || name >= 80 || name + 2 > chunk.size() || chunk[name + 1] != 0) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(chunk.data() + name + 2);
    stream.avail_in = uInt(chunk.size() - name - 2);
    int result = Z_OK;
    while (result == Z_OK && profile.size() < kMaxProfile) {
        const size_t done = profile.size();
        profile.resize(std::min(kMaxProfile, done + 65536));
        stream.next_out = profile.data() + done;
        stream.avail_out = uInt(profile.size() - done);
        result = inflate(&stream, Z_NO_FLUSH);
        profile.resize(profile.size() - stream.avail_out);
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) profile.clear();
    return result == Z_STREAM_END;
}

ProfileSpace SpaceOfProfile(const uint8_t* profile, size_t size) {
    if (!profile || size < kHeaderSize) return ProfileSpace::Other;
    const uint32_t space = uint32_t(profile[16]) << 24 | uint32_t(profile[17]) << 16 |
                           uint32_t(profile[18]) << 8 | profile[19];
    switch (space) {
        case cmsSigRgbData:
            return ProfileSpace::Rgb;
        case cmsSigGrayData:
            return ProfileSpace::Gray;
        case cmsSigCmykData:
            return ProfileSpace::Cmyk;
        default:
            return ProfileSpace::Other;
    }
}

ColourConverter::ColourConverter() : context_(cmsCreateContext(nullptr, this)) {
    if (context_) cmsSetLogErrorHandlerTHR(context_, LogError);
}

ColourConverter::~ColourConverter() {
    Forget();
    if (context_) cmsDeleteContext(context_);
}

void ColourConverter::Record(const char* text) {
    heard_ = text ? text : "";
}

void ColourConverter::Forget() {
    if (transform_) cmsDeleteTransform(transform_);
    transform_ = nullptr;
    shares_.clear();
    encoding_.clear();
    profile_.clear();
}

ColourConverter::Outcome ColourConverter::Prepare(const uint8_t* profile, size_t size,
                                                  PixelLayout layout) {
    if (layout == layout_ && !profile_.empty() && size == profile_.size() &&
        std::memcmp(profile, profile_.data(), size) == 0) {
        return outcome_;
    }
    Forget();
    outcome_ = Build(profile, size, layout);
    if (outcome_ == Outcome::Refused) reason_ = "ICC profile ignored: " + reason_;
    profile_.assign(profile, profile + size);
    layout_ = layout;
    return outcome_;
}

ColourConverter::Outcome ColourConverter::Build(const uint8_t* profile, size_t size,
                                                PixelLayout layout) {
    reason_.clear();
    heard_.clear();
    if (!context_) {
        reason_ = "no colour management context";
        return Outcome::Refused;
    }
    // The size in the header must be the size of the block: Little CMS reads its tags by the
    // header's word, so a profile cut short, or one that claims 4 GB, is refused here.
    if (size < kHeaderSize || (uint32_t(profile[0]) << 24 | uint32_t(profile[1]) << 16 |
                               uint32_t(profile[2]) << 8 | profile[3]) != size) {
        reason_ = "its header gives another size than its " + std::to_string(size) + " bytes";
        return Outcome::Refused;
    }
    cmsHPROFILE source = cmsOpenProfileFromMemTHR(context_, profile, cmsUInt32Number(size));
    cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(context_);
    Outcome outcome = Outcome::Refused;
    if (!source || !srgb) {
        reason_ = heard_.empty() ? "not readable" : heard_;
    } else if (!Fits(cmsGetColorSpace(source), layout)) {
        reason_ = "made for another colour space than the page's";
    } else if (cmsGetColorSpace(source) == cmsSigRgbData &&
               LeavesColoursAsTheyAre(context_, source, srgb)) {
        outcome = Outcome::Unchanged;
    } else {
        // At 16 bits Little CMS otherwise samples the whole conversion into a grid whose
        // interpolation misses the steep start of the curves by a few levels.
        const bool deep = T_BYTES(InputFormat(layout)) == 2;
        transform_ =
            cmsCreateTransformTHR(context_, source, InputFormat(layout), srgb, OutputFormat(layout),
                                  INTENT_PERCEPTUAL, deep ? cmsFLAGS_NOOPTIMIZE : 0);
        outcome = transform_ ? Outcome::Convert : Outcome::Refused;
        if (!transform_) reason_ = heard_.empty() ? "no transform to sRGB" : heard_;
        if (transform_ && (layout == PixelLayout::Bgr8 || layout == PixelLayout::Bgra8) &&
            cmsIsMatrixShaper(source)) {
            PrepareMatrixShaper(source, srgb);
        }
    }
    if (source) cmsCloseProfile(source);
    if (srgb) cmsCloseProfile(srgb);
    return outcome;
}

namespace {

// Steps of the encoding table for a unit of linear light.
constexpr int64_t kEncodingSteps = 1 << 14;
// A share's three terms lie in fields of this many bits of a 64-bit word. Each term is the
// linear light of one sRGB channel, with this many bits below the encoding table's steps, so that
// the sum of three shares rounds to the nearest step as a floating-point sum would; the bits
// above them index the table.
constexpr int kFieldBits = 21;
constexpr int kLinearFraction = 5;
constexpr int64_t kFieldLimit = int64_t{1} << kFieldBits;
constexpr int64_t kTableSize = kFieldLimit >> kLinearFraction;

// Little CMS's own linear-light sRGB: its sRGB primaries and white point with straight curves.
cmsHPROFILE LinearSrgb(cmsContext context) {
    cmsCIExyY white = {0.3127, 0.3290, 1.0};
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* straight = cmsBuildGamma(context, 1.0);
    cmsToneCurve* curves[3] = {straight, straight, straight};
    cmsHPROFILE profile = cmsCreateRGBProfileTHR(context, &white, &primaries, curves);
    cmsFreeToneCurve(straight);
    return profile;
}

uint8_t EncodeSrgb(double linear) {
    const double encoded =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return uint8_t(std::clamp(encoded * 255 + 0.5, 0.0, 255.0));
}

}  // namespace

// A matrix-shaper profile's conversion to linear light is a sum of one term a channel, so the
// terms are tabulated from Little CMS's own floating-point conversion of each pure sample. The
// tables are kept only when they give Little CMS's 8-bit colours within a level on the probe
// colours.
void ColourConverter::PrepareMatrixShaper(void* source, void* srgb) {
    shares_.clear();
    encoding_.clear();
    cmsHPROFILE linear = LinearSrgb(context_);
    cmsHTRANSFORM toLinear =
        linear ? cmsCreateTransformTHR(context_, source, TYPE_RGB_FLT, linear, TYPE_RGB_FLT,
                                       INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE)
               : nullptr;
    if (linear) cmsCloseProfile(linear);
    if (!toLinear) return;
    std::vector<float> pure(3 * 256 * 3, 0.0f);
    for (size_t channel = 0; channel < 3; ++channel) {
        for (size_t level = 0; level < 256; ++level) {
            pure[(channel * 256 + level) * 3 + channel] = float(level) / 255.0f;
        }
    }
    std::vector<float> light(pure.size());
    cmsDoTransform(toLinear, pure.data(), light.data(), 3 * 256);
    cmsDeleteTransform(toLinear);
    // Out of gamut a term may be negative or above one (ProPhoto's red is twice sRGB's); black
    // lies as far into the encoding table as the lowest sum of three terms reaches below it, and
    // where the highest sum then passes the end of its field, the general path converts.
    auto fixed = [](float term) {
        return std::llround(double(std::clamp(term, -4.0f, 4.0f)) *
                            double(kEncodingSteps << kLinearFraction));
    };
    int64_t lowest = 0;
    int64_t highest = 0;
    for (size_t field = 0; field < 3; ++field) {
        int64_t low = 0;
        int64_t high = 0;
        for (size_t channel = 0; channel < 3; ++channel) {
            int64_t least = 0;
            int64_t most = 0;
            for (size_t level = 0; level < 256; ++level) {
                const int64_t term = fixed(light[(channel * 256 + level) * 3 + 2 - field]);
                least = std::min(least, term);
                most = std::max(most, term);
            }
            low += least;
            high += most;
        }
        lowest = std::min(lowest, low);
        highest = std::max(highest, high);
    }
    const int64_t black = (-lowest + (1 << kLinearFraction) - 1) >> kLinearFraction;
    // Black's place in the table and half a step, added once to each field by the red shares.
    const int64_t offset = (black << kLinearFraction) + (1 << (kLinearFraction - 1));
    if (offset + highest >= kFieldLimit) return;
    shares_.assign(3 * 256, 0);
    for (size_t i = 0; i < 3 * 256; ++i) {
        for (size_t field = 0; field < 3; ++field) {
            const int64_t term = fixed(light[3 * i + 2 - field]) + (i < 256 ? offset : 0);
            // Modulo 2^64 the fields add on their own while each sum stays in its field.
            shares_[i] += uint64_t(term) << (kFieldBits * field);
        }
    }
    encoding_.resize(size_t(kTableSize));
    for (int64_t index = 0; index < kTableSize; ++index) {
        const int64_t step = std::clamp(index - black, int64_t{0}, kEncodingSteps);
        encoding_[size_t(index)] = EncodeSrgb(double(step) / double(kEncodingSteps));
    }
    const std::vector<uint8_t> colours = ProbeColours();
    std::vector<uint8_t> ours(colours.size());
    std::vector<uint8_t> theirs(colours.size());
    ApplyMatrixShaper<3>(colours.data(), ours.data(), colours.size() / 3);
    cmsHTRANSFORM general =
        cmsCreateTransformTHR(context_, source, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    if (general) {
        cmsDoTransform(general, colours.data(), theirs.data(), cmsUInt32Number(colours.size() / 3));
        cmsDeleteTransform(general);
    }
    if (!general || !WithinALevel(ours, theirs)) {
        shares_.clear();
        encoding_.clear();
    }
}

template <size_t kInBytes, size_t kOutBytes>
void ColourConverter::ApplyMatrixShaper(const uint8_t* in, uint8_t* out, size_t count) const {
    const uint64_t* red = shares_.data();
    const uint64_t* green = red + 256;
    const uint64_t* blue = green + 256;
    const uint8_t* encoding = encoding_.data();
    // Two pixels a round: a pixel is about twenty instructions, and the loop's own count was a
    // tenth of the time.
#pragma GCC unroll 2
    for (size_t i = 0; i < count; ++i, in += kInBytes, out += kOutBytes) {
        // Blue, green, red in memory, as in the fields. The red field is the word's top: with
        // every sum inside its field nothing lies above it.
        const uint64_t light = red[in[2]] + green[in[1]] + blue[in[0]];
        out[0] = encoding[uint16_t(light >> kLinearFraction)];
        out[1] = encoding[uint16_t(light >> (kFieldBits + kLinearFraction))];
        out[2] = encoding[size_t(light >> (2 * kFieldBits + kLinearFraction))];
    }
}

void ColourConverter::Apply(const void* in, void* out, size_t count) const {
    if (!transform_ || count == 0) return;
    const auto* from = static_cast<const uint8_t*>(in);
    auto* to = static_cast<uint8_t*>(out);
    if (!shares_.empty() && layout_ == PixelLayout::Bgr8) {
        return ApplyMatrixShaper<3>(from, to, count);
    }
    if (!shares_.empty() && layout_ == PixelLayout::Bgra8) {
        return ApplyMatrixShaper<4>(from, to, count);
    }
    cmsDoTransform(transform_, in, out, cmsUInt32Number(count));
}

// A reduced row goes from its words straight into the packed destination row: one pass over the
// pixels instead of two.
void ColourConverter::FilterInto(uint32_t* words, uint8_t* line, size_t count) const {
    if (transform_ && !shares_.empty() && layout_ == PixelLayout::Bgra8) {
        return ApplyMatrixShaper<4, 3>(reinterpret_cast<const uint8_t*>(words), line, count);
    }
    Apply(words, words, count);
    PackRow24(words, line, int32_t(count));
}

}  // namespace kv::converter
