#include "converter/PixelImage.h"

#include <cstring>
#include <limits>
#include <new>

namespace kv::converter {

bool PixelImage::Allocate(int32_t width, int32_t height) {
    if (width < 0 || height < 0) return false;
    const uint64_t count = uint64_t(width) * uint64_t(height);
    // On 32-bit targets the byte size of a large image does not fit size_t.
    if (count > std::numeric_limits<size_t>::max() / sizeof(uint32_t)) return false;
    if (count > capacity_) {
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

}  // namespace kv::converter
