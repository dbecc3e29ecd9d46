#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kv::converter {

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

    bool Load(const std::string& path, int page);
    bool Save(const std::string& path) const;

    std::unique_ptr<PixelImage> Resample(int32_t newWidth, int32_t newHeight) const;
    // The same result written into an image the caller keeps (its buffer is reused).
    bool ResampleInto(PixelImage& target, int32_t newWidth, int32_t newHeight) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t* pixels_ = nullptr;
    size_t capacity_ = 0;  // in pixel words
};

}  // namespace kv::converter
