#include <FreeImage.h>

#include <cstring>

#include "converter/PixelImage.h"

// Loading and saving through the image library. Both convert between the library's rows and
// the pixel buffer in one pass: the library's own 32-bit conversion would add a full-size image
// and a copy that changes nothing.
namespace kv::converter {

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// One page of a multi-page file, locked for as long as the object lives.
class LockedPage {
public:
    LockedPage(const std::string& path, int page) {
        file_ = FreeImage_OpenMultiBitmap(FIF_TIFF, path.c_str(), FALSE, TRUE, FALSE, 0);
        if (file_ && page >= 0 && page < FreeImage_GetPageCount(file_)) {
            bitmap_ = FreeImage_LockPage(file_, page);
        }
    }
    ~LockedPage() {
        if (bitmap_) FreeImage_UnlockPage(file_, bitmap_, FALSE);
        if (file_) FreeImage_CloseMultiBitmap(file_, 0);
    }
    LockedPage(const LockedPage&) = delete;
    LockedPage& operator=(const LockedPage&) = delete;
    FIBITMAP* Get() const { return bitmap_; }

private:
    FIMULTIBITMAP* file_ = nullptr;
    FIBITMAP* bitmap_ = nullptr;
};

bool IsPlainBitmap(FIBITMAP* bitmap, unsigned bitsPerPixel) {
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == bitsPerPixel;
}

// Same result as the library's 24-to-32-bit conversion: the fourth byte is set to 0xFF.
void CopyRows24(FIBITMAP* bitmap, uint32_t* pixels, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(bitmap, y);
        uint32_t* out = pixels + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x, line += 3) {
            out[x] = 0xFF000000u | uint32_t(line[FI_RGBA_RED]) << 16 |
                     uint32_t(line[FI_RGBA_GREEN]) << 8 | line[FI_RGBA_BLUE];
        }
    }
}

void CopyRows32(FIBITMAP* bitmap, uint32_t* pixels, int32_t width, int32_t height) {
    // 32-bit rows are never padded, so the rows lie back to back.
    std::memcpy(pixels, FreeImage_GetBits(bitmap), size_t(width) * size_t(height) * 4);
}

void CopyRowsOut24(const uint32_t* pixels, FIBITMAP* bitmap, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        const uint32_t* in = pixels + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x, line += 3) {
            line[FI_RGBA_BLUE] = BYTE(in[x]);
            line[FI_RGBA_GREEN] = BYTE(in[x] >> 8);
            line[FI_RGBA_RED] = BYTE(in[x] >> 16);
        }
    }
}

int SaveFlags(FREE_IMAGE_FORMAT format) {
    // This library's TIFF writer defaults to LZW; destination TIFF files are PackBits.
    return format == FIF_TIFF ? TIFF_PACKBITS : 0;
}

}  // namespace

bool PixelImage::Load(const std::string& path, int page) {
    // The buffer is kept for the next image; only the content goes.
    width_ = 0;
    height_ = 0;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN) return false;

    Bitmap single;
    std::unique_ptr<LockedPage> locked;
    FIBITMAP* loaded = nullptr;
    if (format == FIF_TIFF) {
        locked = std::make_unique<LockedPage>(path, page);
        loaded = locked->Get();
    } else if (page == 0) {
        single.reset(FreeImage_Load(format, path.c_str(), 0));
        loaded = single.get();
    }
    if (!loaded) return false;

    Bitmap converted;
    if (!IsPlainBitmap(loaded, 24) && !IsPlainBitmap(loaded, 32)) {
        converted.reset(FreeImage_ConvertTo32Bits(loaded));
        if (!converted) return false;
        loaded = converted.get();
    }
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(loaded));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(loaded));
    if (width <= 0 || height <= 0 || !Allocate(width, height)) return false;
    if (FreeImage_GetBPP(loaded) == 24) {
        CopyRows24(loaded, pixels_, width, height);
    } else {
        CopyRows32(loaded, pixels_, width, height);
    }
    return true;
}

bool PixelImage::Save(const std::string& path) const {
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    if (format == FIF_UNKNOWN || width_ <= 0 || height_ <= 0) return false;
    // Written as 24-bit colour: the writers would otherwise keep a fourth channel as alpha.
    Bitmap bitmap(FreeImage_Allocate(width_, height_, 24));
    if (!bitmap) return false;
    CopyRowsOut24(pixels_, bitmap.get(), width_, height_);
    return FreeImage_Save(format, bitmap.get(), path.c_str(), SaveFlags(format)) != FALSE;
}

}  // namespace kv::converter
