#include <FreeImage.h>

#include <cstring>
#include <limits>

#include "converter/ImageHeader.h"
#include "converter/ImageLibrary.h"
#include "converter/PixelImage.h"
#include "converter/SourceFile.h"
#include "converter/SourceImage.h"
#include "converter/Streams.h"

// Loading and saving through the image library, over the program's own streams: sources are
// read from the handle opened once per file, destinations are written under a temporary name
// and checked write by write, because the library's writers do not all report a failed write.
namespace kv::converter {

namespace {

using Bitmap = std::unique_ptr<FIBITMAP, LibraryBitmapDeleter>;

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
void ConvertRow24(const BYTE* line, uint32_t* out, int32_t width) {
    for (int32_t x = 0; x < width; ++x, line += 3) {
        out[x] = 0xFF000000u | uint32_t(line[FI_RGBA_RED]) << 16 |
                 uint32_t(line[FI_RGBA_GREEN]) << 8 | line[FI_RGBA_BLUE];
    }
}

void ConvertRowOut24(const uint32_t* in, BYTE* line, int32_t width) {
    for (int32_t x = 0; x < width; ++x, line += 3) {
        line[FI_RGBA_BLUE] = BYTE(in[x]);
        line[FI_RGBA_GREEN] = BYTE(in[x] >> 8);
        line[FI_RGBA_RED] = BYTE(in[x] >> 16);
    }
}

int SaveFlags(FREE_IMAGE_FORMAT format) {
    // This library's TIFF writer defaults to LZW; destination TIFF files are PackBits.
    return format == FIF_TIFF ? TIFF_PACKBITS : 0;
}

// Written as 24-bit colour: the writers would otherwise keep a fourth channel as alpha.
bool SaveRows(RowSource& rows, int32_t width, int32_t height, PendingFile& file,
              const std::string& path) {
    const auto format = static_cast<FREE_IMAGE_FORMAT>(LibraryFormatOfFileName(path));
    if (format == FIF_UNKNOWN || width <= 0 || height <= 0) return false;
    Bitmap bitmap(FreeImage_Allocate(width, height, 24));
    if (!bitmap || !file.Create(path)) return false;
    for (int32_t y = 0; y < height; ++y) {
        ConvertRowOut24(rows.Rows(y, 1), FreeImage_GetScanLine(bitmap.get(), y), width);
    }
    FreeImageIO io = DestinationIo();
    const bool saved = FreeImage_SaveToHandle(format, bitmap.get(), &io, &file.Stream(),
                                              SaveFlags(format)) != FALSE;
    bitmap.reset();
    return file.Finish() && saved;
}

}  // namespace

void LibraryBitmapDeleter::operator()(FIBITMAP* bitmap) const {
    FreeImage_Unload(bitmap);
}

bool SourceImage::Load(const std::string& path, int page) {
    SourceFile source;
    Release();
    const bool tiff = LibraryFormatOfFileName(path) == FIF_TIFF;
    return source.Open(path, tiff) && Load(source, page);
}

bool SourceImage::Load(const SourceFile& source, int page) {
    Release();
    if (!source.File() || page < 0 || page >= source.PageCount()) return false;
    const auto format = static_cast<FREE_IMAGE_FORMAT>(LibraryFormatOfFileName(source.Path()));
    if (format == FIF_UNKNOWN) return false;
    InputStream stream(source.File());
    StartAtPage(stream, source, page);
    FreeImageIO io = SourceIo();
    if (!SizeWithinBudget(format, source, page, io, stream)) return false;
    Bitmap colour = ToColour(Bitmap(FreeImage_LoadFromHandle(format, &io, &stream, 0)));
    if (!colour) return false;
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(colour.get()));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(colour.get()));
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxSourcePixels) return false;
    bitmap_ = std::move(colour);
    width_ = width;
    height_ = height;
    return true;
}

void SourceImage::Release() {
    bitmap_.reset();
    width_ = 0;
    height_ = 0;
    rowsCount_ = 0;
    if (rows_.capacity() > kKeptBufferPixels) std::vector<uint32_t>().swap(rows_);
}

const uint32_t* SourceImage::Rows(int32_t first, int32_t count) {
    // 32-bit rows are never padded, so they lie back to back in the bitmap already.
    if (FreeImage_GetBPP(bitmap_.get()) == 32) {
        return reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(bitmap_.get(), first));
    }
    // An enlarged picture asks for the same rows for several destination rows.
    if (first == rowsFirst_ && count <= rowsCount_) return rows_.data();
    rows_.resize(size_t(count) * size_t(width_));
    for (int32_t y = 0; y < count; ++y) {
        ConvertRow24(FreeImage_GetScanLine(bitmap_.get(), first + y),
                     rows_.data() + size_t(y) * size_t(width_), width_);
    }
    rowsFirst_ = first;
    rowsCount_ = count;
    return rows_.data();
}

bool SourceImage::ResampleInto(PixelImage& target, int32_t newWidth, int32_t newHeight) {
    return ResampleRows(*this, width_, height_, target, newWidth, newHeight);
}

bool SourceImage::SaveTo(PendingFile& file, const std::string& path) {
    return SaveRows(*this, width_, height_, file, path);
}

bool SourceImage::Save(const std::string& path) {
    PendingFile file;
    return SaveTo(file, path) && file.Commit();
}

bool PixelImage::SaveTo(PendingFile& file, const std::string& path) const {
    BufferRows rows(pixels_, width_);
    return SaveRows(rows, width_, height_, file, path);
}

bool PixelImage::Save(const std::string& path) const {
    PendingFile file;
    return SaveTo(file, path) && file.Commit();
}

}  // namespace kv::converter
