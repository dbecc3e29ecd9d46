/*
 * Holds pixels in two layouts, 32-bit words and padded 24-bit rows, and fills either from a row
 * source. Both ResampleRows overloads check the sizes, then copy the rows when the size is
 * unchanged or let ResampleBox average them. For an RgbImage the words of a row are packed to
 * three bytes a pixel as the row is done, into its own buffer or into placed memory. Allocate
 * reuses a buffer that is large enough, and Trim drops one too large to keep.
 */
#include "converter/PixelImage.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/ByteOrder.h"

namespace kv::converter {

// A zero side is accepted and may leave the pixel pointer null; a negative one is refused before
// the cast to unsigned could make it huge.
bool PixelImage::Allocate(int32_t width, int32_t height) {
    if (width < 0 || height < 0) return false;
    const uint64_t count = uint64_t(width) * uint64_t(height);
    // On 32-bit targets the byte size of a large image does not fit size_t.
    if (count > std::numeric_limits<size_t>::max() / sizeof(uint32_t)) return false;
    if (count > capacity_) {
        // The old buffer goes before the new one is asked for, so the two are never held together;
        // if the request fails, the image is left empty.
        Release();
        pixels_ = new (std::nothrow) uint32_t[static_cast<size_t>(count)];
        if (!pixels_) return false;
        capacity_ = static_cast<size_t>(count);
    }
    width_ = width;
    height_ = height;
    return true;
}

void PixelImage::Release() {
    delete[] pixels_;
    pixels_ = nullptr;
    capacity_ = 0;
    width_ = 0;
    height_ = 0;
}

void PixelImage::Trim() {
    if (capacity_ > kKeptBufferPixels) Release();
}

std::unique_ptr<PixelImage> PixelImage::Resample(int32_t newWidth, int32_t newHeight) const {
    auto target = std::make_unique<PixelImage>();
    if (!ResampleInto(*target, newWidth, newHeight)) return nullptr;
    return target;
}

// The target must be another image, since allocating it could free or overwrite the pixels still
// being read.
bool PixelImage::ResampleInto(PixelImage& target, int32_t newWidth, int32_t newHeight) const {
    if (&target == this) return false;
    BufferRows rows(pixels_, width_);
    return ResampleRows(rows, width_, height_, target, newWidth, newHeight);
}

bool ResampleRows(RowSource& source, int32_t width, int32_t height, PixelImage& target,
                  int32_t newWidth, int32_t newHeight) {
    if (newWidth <= 0 || newHeight <= 0 || width <= 0 || height <= 0) return false;
    if (!target.Allocate(newWidth, newHeight)) return false;
    if (newWidth == width && newHeight == height) {
        for (int32_t y = 0; y < height; ++y) {
            std::memcpy(target.pixels_ + size_t(y) * size_t(width), source.Rows(y, 1),
                        size_t(width) * sizeof(uint32_t));
        }
    } else {
        ResampleBox(source, width, height, target.pixels_, newWidth, newHeight);
    }
    return true;
}

bool ResampleRows(RowSource& source, int32_t width, int32_t height, RgbImage& target,
                  int32_t newWidth, int32_t newHeight) {
    if (newWidth <= 0 || newHeight <= 0 || width <= 0 || height <= 0) return false;
    if (newWidth == width && newHeight == height) return target.CopyFrom(source, width, height);
    if (!target.Allocate(newWidth, newHeight)) return false;
    ResampleBox(source, width, height, target, newWidth, newHeight);
    return true;
}

bool RgbImage::Allocate(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return false;
    // Computed in 64 bits, where even the largest width and height cannot overflow; the limit
    // below then keeps the size within half of size_t's range.
    const uint64_t bytes = PitchOf(width) * uint64_t(height);
    if (bytes > std::numeric_limits<size_t>::max() / 2) return false;
    if (bytes > capacity_) {
        Release();
        own_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]);
        if (!own_) return false;
        capacity_ = static_cast<size_t>(bytes);
    }
    // Also ends an earlier Place: rows go to the image's own buffer again.
    bits_ = own_.get();
    Shape(width, height);
    return true;
}

// Ownership stays with the caller, and a refused call changes nothing. A picture 5 pixels wide and
// 2 high needs 2 rows of 16 bytes, so a size of 31 is refused.
bool RgbImage::Place(uint8_t* bits, size_t size, int32_t width, int32_t height) {
    if (!bits || width <= 0 || height <= 0 || PitchOf(width) * uint64_t(height) > size) {
        return false;
    }
    bits_ = bits;
    Shape(width, height);
    return true;
}

void RgbImage::Shape(int32_t width, int32_t height) {
    row_.resize(static_cast<size_t>(width));
    pitch_ = static_cast<size_t>(PitchOf(width));
    width_ = width;
    height_ = height;
}

void RgbImage::Release() {
    own_.reset();
    capacity_ = 0;
    bits_ = nullptr;
    pitch_ = 0;
    width_ = 0;
    height_ = 0;
}

// Release clears both pointers, so the second test finds placed rows only when the own buffer was
// small enough to stay. The one-row word buffer has its own limit, 2^20 words.
void RgbImage::Trim() {
    if (capacity_ > kKeptBufferPixels * sizeof(uint32_t)) Release();
    if (bits_ != own_.get()) {
        bits_ = nullptr;
        Shape(0, 0);
    }
    if (row_.capacity() > kKeptBufferPixels / 16) std::vector<uint32_t>().swap(row_);
}

// The same buffer serves every y, so a row must be packed by Done before the next one is written.
uint32_t* RgbImage::Row(int32_t) {
    return row_.data();
}

void RgbImage::Done(int32_t y) {
    PackRow(row_.data(), y);
}

// The filter's output goes straight to the packed row, but the padding still has to be cleared
// afterwards, as in PackRow.
void RgbImage::DoneFiltered(int32_t y, uint32_t* words, size_t count, const RowFilter& filter) {
    filter.FilterInto(words, bits_ + size_t(y) * pitch_, count);
    ClearPadding(y);
}

void RgbImage::PackRow(const uint32_t* words, int32_t y) {
    PackRow24(words, bits_ + size_t(y) * pitch_, width_);
    ClearPadding(y);
}

// A BMP file holds a row's padding as it lies in memory.
void RgbImage::ClearPadding(int32_t y) {
    // At width 5 the pixels take 15 bytes of a 16-byte row, so one byte is cleared; at width 4 all
    // 12 are used and none is.
    const size_t used = size_t(width_) * 3;
    std::memset(bits_ + size_t(y) * pitch_ + used, 0, pitch_ - used);
}

bool RgbImage::CopyFrom(RowSource& source, int32_t width, int32_t height) {
    if (!Allocate(width, height)) return false;
    for (int32_t y = 0; y < height; ++y) PackRow(source.Rows(y, 1), y);
    return true;
}

void PackRow24(const uint32_t* words, uint8_t* line, int32_t width) {
    // Each pixel is written as a whole word whose fourth byte the next pixel overwrites; the last
    // pixel writes its three bytes alone, so nothing lands past the row.
    int32_t x = 0;
    // Must run left to right: at width 3 the words land on bytes 0-3 and 3-6, and the last pixel
    // fills bytes 6-8. A single pixel skips this loop.
    for (; x + 1 < width; ++x) platform::PutLe32(line + 3 * x, words[x]);
    for (; x < width; ++x) {
        uint8_t* pixel = line + 3 * x;
        pixel[0] = uint8_t(words[x]);
        pixel[1] = uint8_t(words[x] >> 8);
        pixel[2] = uint8_t(words[x] >> 16);
    }
}

}  // namespace kv::converter
