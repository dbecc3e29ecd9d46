/*
 * Carries a decoder's samples into FreeImage bitmaps. AllocateFor picks the pixel type from the
 * SampleLayout, and StoreRow then writes runs of samples into that bitmap, grey repeated over the
 * three colours. Both must be given the same layout, because StoreRow derives the pixel size from
 * it and not from the bitmap.
 */
#include "converter/plugins/DecodedBitmap.h"

#include <algorithm>

#include "converter/PixelImage.h"

namespace kv::converter::plugins {

namespace {

// A sample of `bits` bits spread over 16, its top bits repeated below it, as a 16-bit file of
// the same picture would hold it.
inline uint16_t Widen(uint16_t value, int bits) {
    if (bits >= 16) return value;
    // A value over the range is clamped, or its extra bits would be shifted out and leave a dark
    // sample.
    const uint32_t top = (1u << bits) - 1;
    const uint32_t v = std::min<uint32_t>(value, top);
    // For 10 bits, 1023 gives 0xFFC0 | 0x3F = 0xFFFF, so full scale stays full scale. Needs at
    // least 8 bits: below that the right shift would be negative.
    return uint16_t(v << (16 - bits) | v >> (2 * bits - 16));
}

// Pixel must agree with layout.alpha, since its size decides whether the last channel is stored as
// alpha.
template <typename Pixel>
void StoreDeep(BYTE* line, const SampleLayout& layout, const uint16_t* in, int x, int count) {
    auto* out = reinterpret_cast<Pixel*>(line) + x;
    const int channels = layout.Channels();
    for (int i = 0; i < count; ++i, in += channels) {
        const bool grey = layout.colourChannels == 1;
        out[i].red = Widen(in[0], layout.bits);
        out[i].green = Widen(in[grey ? 0 : 1], layout.bits);
        out[i].blue = Widen(in[grey ? 0 : 2], layout.bits);
        if constexpr (sizeof(Pixel) == sizeof(FIRGBA16)) {
            out[i].alpha = Widen(in[channels - 1], layout.bits);
        }
    }
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(FreeImageIO* io, fi_handle handle) {
    constexpr size_t kChunk = size_t{1} << 20;
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t used = bytes.size();
        bytes.resize(used + kChunk);
        const unsigned got = io->read_proc(bytes.data() + used, 1, unsigned(kChunk), handle);
        bytes.resize(used + got);
        // A short read ends the loop, whether at the end of the file or on an error; a file of
        // exactly 1 MiB takes a second round that gets 0 bytes.
        if (got < kChunk) break;
    }
    return bytes;
}

bool WithinBudget(int64_t width, int64_t height) {
    // With each side at most INT32_MAX, the product cannot overflow 64 bits.
    return width > 0 && height > 0 && width <= INT32_MAX && height <= INT32_MAX &&
           width * height <= kMaxSourcePixels;
}

OwnedBitmap AllocateFor(const SampleLayout& layout, int width, int height) {
    if (!WithinBudget(width, height)) return nullptr;
    if (layout.Deep()) {
        return OwnedBitmap(
            FreeImage_AllocateT(layout.alpha ? FIT_RGBA16 : FIT_RGB16, width, height));
    }
    return OwnedBitmap(FreeImage_Allocate(width, height, layout.alpha ? 32 : 24, FI_RGBA_RED_MASK,
                                          FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK));
}

void StoreRow(FIBITMAP* bitmap, const SampleLayout& layout, const void* samples, int x, int y,
              int count) {
    const int height = int(FreeImage_GetHeight(bitmap));
    const int width = int(FreeImage_GetWidth(bitmap));
    // A run that does not fit is dropped whole, not clipped: at width 100, x 90 with count 20
    // stores nothing.
    if (y < 0 || y >= height || x < 0 || count <= 0 || x + count > width) return;
    BYTE* line = FreeImage_GetScanLine(bitmap, height - 1 - y);
    if (layout.Deep()) {
        const auto* in = static_cast<const uint16_t*>(samples);
        return layout.alpha ? StoreDeep<FIRGBA16>(line, layout, in, x, count)
                            : StoreDeep<FIRGB16>(line, layout, in, x, count);
    }
    const auto* in = static_cast<const uint8_t*>(samples);
    const int channels = layout.Channels();
    const int step = layout.alpha ? 4 : 3;
    BYTE* out = line + size_t(x) * size_t(step);
    const bool grey = layout.colourChannels == 1;
    for (int i = 0; i < count; ++i, in += channels, out += step) {
        out[FI_RGBA_RED] = in[0];
        out[FI_RGBA_GREEN] = in[grey ? 0 : 1];
        out[FI_RGBA_BLUE] = in[grey ? 0 : 2];
        if (layout.alpha) out[FI_RGBA_ALPHA] = in[channels - 1];
    }
}

void AttachProfile(FIBITMAP* bitmap, std::vector<uint8_t>& profile) {
    if (profile.empty() || profile.size() > size_t(INT32_MAX)) return;
    FreeImage_CreateICCProfile(bitmap, profile.data(), long(profile.size()));
}

}  // namespace kv::converter::plugins
