#pragma once

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// What the decoders registered with the image library share: the file read whole from the
// library's handle, and a bitmap in the library's own layout for rows the codecs hand over top
// row first, as 8-bit samples or as samples of up to 16 bits.
namespace kv::converter::plugins {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using OwnedBitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The rest of the file from the handle's position; empty when nothing could be read.
std::vector<uint8_t> ReadWholeFile(FreeImageIO* io, fi_handle handle);

// Whether a page of width x height is one the converter takes (the same budget as every
// other format), checked before anything of its size is allocated.
bool WithinBudget(int64_t width, int64_t height);

// Interleaved samples as a codec gives them: grey or colour, with or without alpha, in 8-bit
// bytes or in 16-bit words (native byte order) holding `bits` significant bits.
struct SampleLayout {
    int colourChannels = 3;  // 1 for grey
    bool alpha = false;
    int bits = 8;
    int Channels() const { return colourChannels + (alpha ? 1 : 0); }
    bool Deep() const { return bits > 8; }
};

// A bitmap for the layout: 24- or 32-bit colour for 8-bit samples, 16-bit colour with or
// without alpha for deeper ones (grey is made colour).
OwnedBitmap AllocateFor(const SampleLayout& layout, int width, int height);

// Row y (top row first) of interleaved samples into the bitmap; `count` pixels from column x.
void StoreRow(FIBITMAP* bitmap, const SampleLayout& layout, const void* samples, int x, int y,
              int count);

// The profile the pixels are in, for the converter to take them to sRGB.
void AttachProfile(FIBITMAP* bitmap, std::vector<uint8_t>& profile);

}  // namespace kv::converter::plugins
