#include <FreeImage.h>

#include <cstring>
#include <limits>

#include "converter/ImageHeader.h"
#include "converter/ImageLibrary.h"
#include "converter/PixelImage.h"
#include "converter/SourceFile.h"
#include "converter/Streams.h"

// Loading and saving through the image library, over the program's own streams: sources are
// read from the handle opened once per file, destinations are written under a temporary name
// and checked write by write, because the library's writers do not all report a failed write.
namespace kv::converter {

namespace {

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

size_t ByteCount(unsigned size, unsigned count) {
    const uint64_t bytes = uint64_t{size} * count;
    return size_t(std::min<uint64_t>(bytes, std::numeric_limits<size_t>::max()));
}

template <typename Stream>
unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    return unsigned(static_cast<Stream*>(handle)->Read(buffer, ByteCount(size, count)) / size);
}

unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    auto* stream = static_cast<OutputStream*>(handle);
    return unsigned(stream->Write(buffer, ByteCount(size, count)) / size);
}

unsigned DLL_CALLCONV NoWrite(void*, unsigned, unsigned, fi_handle) {
    return 0;
}

template <typename Stream>
int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
    return static_cast<Stream*>(handle)->Seek(offset, origin) ? 0 : -1;
}

template <typename Stream>
long DLL_CALLCONV TellProc(fi_handle handle) {
    const int64_t position = static_cast<Stream*>(handle)->Tell();
    return position > std::numeric_limits<long>::max() ? -1 : long(position);
}

FreeImageIO SourceIo() {
    return {ReadProc<InputStream>, NoWrite, SeekProc<InputStream>, TellProc<InputStream>};
}

FreeImageIO DestinationIo() {
    return {ReadProc<OutputStream>, WriteProc, SeekProc<OutputStream>, TellProc<OutputStream>};
}

// The stream of page p: a TIFF's header names directory p as the first one, so the library reads
// page p as it reads page 0, without walking the chain up to it.
void StartAtPage(InputStream& stream, const SourceFile& source, int page) {
    if (!source.IsTiff() || page == 0) return;
    const uint32_t offset = source.Chain().directories[size_t(page)];
    unsigned char bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int shift = source.Chain().bigEndian ? 24 - 8 * i : 8 * i;
        bytes[i] = static_cast<unsigned char>(offset >> shift);
    }
    stream.Overlay(4, bytes);
}

// The picture's size before any pixel is decoded; false when it cannot be told or is over the
// budget. A TIFF directory is read here (the library's header load of a TIFF costs as much as
// the decoding of a small page); formats whose loader cannot stop after the header are measured
// after loading.
bool SizeWithinBudget(FREE_IMAGE_FORMAT format, const SourceFile& source, int page, FreeImageIO& io,
                      InputStream& stream) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (source.IsTiff()) {
        const TiffChain& chain = source.Chain();
        if (!ReadTiffSize(*source.File(), chain.bigEndian, chain.directories[size_t(page)], width,
                          height)) {
            return false;
        }
    } else if (FreeImage_FIFSupportsNoPixels(format)) {
        Bitmap header(FreeImage_LoadFromHandle(format, &io, &stream, FIF_LOAD_NOPIXELS));
        if (!header) return false;
        width = FreeImage_GetWidth(header.get());
        height = FreeImage_GetHeight(header.get());
    } else if (format == FIF_GIF) {
        if (!ReadGifSize(stream, width, height)) return false;
    }
    return int64_t{width} * height <= kMaxSourcePixels && stream.Seek(0, SEEK_SET);
}

// Pixel types that the 32-bit conversion has no path for go through the library's own
// conversions first: 16-bit grey keeps its high byte, other one-channel types are scaled to
// 8 bits, floating-point colour (LogLuv among it) is tone-mapped to 24 bits.
Bitmap ToStandardType(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_UINT16:
            return Bitmap(FreeImage_ConvertTo8Bits(bitmap));
        case FIT_RGBF:
        case FIT_RGBAF:
            return Bitmap(FreeImage_ToneMapping(bitmap, FITMO_DRAGO03, 0, 0));
        default:
            return Bitmap(FreeImage_ConvertToStandardType(bitmap, TRUE));
    }
}

bool IsPlainBitmap(FIBITMAP* bitmap, unsigned bitsPerPixel) {
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == bitsPerPixel;
}

// The loaded image as a 24- or 32-bit one; each intermediate image is freed as soon as the next
// exists, so no more than two are held at once.
Bitmap ToColour(Bitmap loaded) {
    if (!loaded) return nullptr;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(loaded.get());
    if (type != FIT_BITMAP && type != FIT_RGB16 && type != FIT_RGBA16) {
        loaded = ToStandardType(loaded.get());
        if (!loaded) return nullptr;
    }
    if (IsPlainBitmap(loaded.get(), 24) || IsPlainBitmap(loaded.get(), 32)) return loaded;
    return Bitmap(FreeImage_ConvertTo32Bits(loaded.get()));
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
    SourceFile source;
    width_ = 0;
    height_ = 0;
    const bool tiff = LibraryFormatOfFileName(path) == FIF_TIFF;
    return source.Open(path, tiff) && Load(source, page);
}

bool PixelImage::Load(const SourceFile& source, int page) {
    // The buffer is kept for the next image; only the content goes.
    width_ = 0;
    height_ = 0;
    if (!source.File() || page < 0 || page >= source.PageCount()) return false;
    const auto format = static_cast<FREE_IMAGE_FORMAT>(LibraryFormatOfFileName(source.Path()));
    if (format == FIF_UNKNOWN) return false;
    InputStream stream(source.File());
    StartAtPage(stream, source, page);
    FreeImageIO io = SourceIo();
    if (!SizeWithinBudget(format, source, page, io, stream)) return false;
    const Bitmap colour = ToColour(Bitmap(FreeImage_LoadFromHandle(format, &io, &stream, 0)));
    return colour && CopyFrom(colour.get());
}

bool PixelImage::CopyFrom(FIBITMAP* bitmap) {
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(bitmap));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(bitmap));
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxSourcePixels) return false;
    if (!Allocate(width, height)) return false;
    if (FreeImage_GetBPP(bitmap) == 24) {
        CopyRows24(bitmap, pixels_, width, height);
    } else {
        CopyRows32(bitmap, pixels_, width, height);
    }
    return true;
}

bool PixelImage::SaveTo(PendingFile& file, const std::string& path) const {
    const auto format = static_cast<FREE_IMAGE_FORMAT>(LibraryFormatOfFileName(path));
    if (format == FIF_UNKNOWN || width_ <= 0 || height_ <= 0) return false;
    // Written as 24-bit colour: the writers would otherwise keep a fourth channel as alpha.
    Bitmap bitmap(FreeImage_Allocate(width_, height_, 24));
    if (!bitmap || !file.Create(path)) return false;
    CopyRowsOut24(pixels_, bitmap.get(), width_, height_);
    FreeImageIO io = DestinationIo();
    const bool saved = FreeImage_SaveToHandle(format, bitmap.get(), &io, &file.Stream(),
                                              SaveFlags(format)) != FALSE;
    bitmap.reset();
    return file.Finish() && saved;
}

bool PixelImage::Save(const std::string& path) const {
    PendingFile file;
    return SaveTo(file, path) && file.Commit();
}

}  // namespace kv::converter
