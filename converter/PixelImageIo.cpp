#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "converter/ColourProfile.h"
#include "converter/ImageHeader.h"
#include "converter/ImageLibrary.h"
#include "converter/JpegPages.h"
#include "converter/LibraryMessages.h"
#include "converter/PixelImage.h"
#include "converter/SourceFile.h"
#include "converter/SourceImage.h"
#include "converter/Streams.h"
#include "converter/TiffPages.h"
#include "platform/ByteOrder.h"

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

// Bytes asked for past the end of the file are given as zeros besides being counted short: the
// library's OpenEXR reader does not look at the count, and read the header of a file cut inside it
// again and again from what its buffer held before, never reaching the zero that ends it.
template <typename Stream>
unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    const size_t wanted = ByteCount(size, count);
    const size_t got = static_cast<Stream*>(handle)->Read(buffer, wanted);
    if (got < wanted) std::memset(static_cast<char*>(buffer) + got, 0, wanted - got);
    return unsigned(got / size);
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

// The picture's size before any pixel is decoded; false when it cannot be told, is over the
// budget, or belongs to an icon, PCX or PSD file that would make the library's reader overrun. A
// TIFF directory is read here (the library's header load of a TIFF costs as much as the decoding of
// a small page); formats whose loader cannot stop after the header are measured after loading.
bool SizeWithinBudget(FREE_IMAGE_FORMAT format, const SourceFile& source, int page, FreeImageIO& io,
                      InputStream& stream) {
    uint32_t width = 0;
    uint32_t height = 0;
    const bool sound = format == FIF_ICO   ? IsSoundIcon(stream)
                       : format == FIF_PCX ? IsSoundPcx(stream)
                       : format == FIF_PSD ? IsSoundPsd(stream)
                                           : true;
    if (!sound || !stream.Seek(0, SEEK_SET)) return false;
    if (format == FIF_EXR) {
        if (!ReadExrSize(stream, width, height)) {
            FreeImage_OutputMessageProc(FIF_EXR,
                                        "Header cut short or claiming more than the file holds");
            return false;
        }
    } else if (source.IsTiff()) {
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
    } else if (format == FIF_JP2 || format == FIF_J2K) {
        if (!ReadJpeg2000Size(stream, width, height)) return false;
    }
    return int64_t{width} * height <= kMaxSourcePixels && stream.Seek(0, SEEK_SET);
}

// Pixel types that have no row conversion here go through the library's own conversions first:
// 16-bit grey keeps its high byte, the other integer types are scaled to 8 bits between the
// page's least and greatest value.
Bitmap ToStandardType(FIBITMAP* bitmap) {
    if (FreeImage_GetImageType(bitmap) == FIT_UINT16)
        return Bitmap(FreeImage_ConvertTo8Bits(bitmap));
    return Bitmap(FreeImage_ConvertToStandardType(bitmap, TRUE));
}

// The loaded image in a layout whose rows convert to 32-bit words one at a time: a plain bitmap
// of 1 to 32 bits, 16-bit or floating-point colour. The picture is never converted whole to 32
// bits.
Bitmap ToRowLayout(Bitmap loaded) {
    if (!loaded) return nullptr;
    switch (FreeImage_GetImageType(loaded.get())) {
        case FIT_BITMAP:
        case FIT_RGB16:
        case FIT_RGBA16:
        case FIT_RGBF:
        case FIT_RGBAF:
        case FIT_FLOAT:
        case FIT_DOUBLE:
            return loaded;
        default:
            return ToStandardType(loaded.get());
    }
}

bool Is565(FIBITMAP* bitmap) {
    return FreeImage_GetRedMask(bitmap) == FI16_565_RED_MASK &&
           FreeImage_GetGreenMask(bitmap) == FI16_565_GREEN_MASK &&
           FreeImage_GetBlueMask(bitmap) == FI16_565_BLUE_MASK;
}

// The library's 24-bit pixels lie as blue, green, red: the low three bytes of a pixel word.
constexpr bool kBlueGreenRed = FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2;

// A plain colour picture of that many bits a pixel.
bool IsColourOf(FIBITMAP* bitmap, unsigned bitsPerPixel) {
    return FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) == bitsPerPixel;
}

// Same result as the library's 24-to-32-bit conversion: the fourth byte is set to 0xFF.
void ConvertRow24(const BYTE* line, uint32_t* out, int32_t width) {
    int32_t x = 0;
    if constexpr (kBlueGreenRed) {
        // Blue, green, red as they lie are the word's low three bytes: one 4-byte read a pixel,
        // its fourth byte (the next pixel's) replaced. The last pixel has no byte after it.
        for (; x + 1 < width; ++x) out[x] = 0xFF000000u | platform::GetLe32(line + 3 * x);
    }
    for (; x < width; ++x) {
        const BYTE* pixel = line + 3 * x;
        out[x] = 0xFF000000u | uint32_t(pixel[FI_RGBA_RED]) << 16 |
                 uint32_t(pixel[FI_RGBA_GREEN]) << 8 | pixel[FI_RGBA_BLUE];
    }
}

// As the library's 32-bit conversion of 16-bit colour: the high byte of each sample.
template <typename Pixel>
void ConvertRowRgb16(const BYTE* line, uint32_t* out, int32_t width) {
    const auto* pixels = reinterpret_cast<const Pixel*>(line);
    for (int32_t x = 0; x < width; ++x) {
        out[x] = 0xFF000000u | uint32_t(pixels[x].red >> 8) << 16 |
                 uint32_t(pixels[x].green >> 8) << 8 | uint32_t(pixels[x].blue >> 8);
    }
}

// A floating-point sample is a colour value on a scale of 0 to 1: taken linearly, and clamped.
// (The library's tone mapping, used before, scattered bright specks over LogLuv pages, whose
// colours from XYZ often fall outside 0 to 1, and lightened every other float page.) NaN gives 0.
template <typename Sample>
uint32_t LinearToByte(Sample value) {
    if (!(value > Sample(0))) return 0;
    return value >= Sample(1) ? 255u : uint32_t(value * Sample(255) + Sample(0.5));
}

// LogLuv samples are light, not colour values: encoded with the gamma of 2 that libtiff's own
// 8-bit reading of LogLuv gives them, so a page looks as other TIFF readers show it.
inline uint32_t LightToByte(float value) {
    if (!(value > 0.0f)) return 0;
    return value >= 1.0f ? 255u : std::min(uint32_t(256.0f * std::sqrt(value)), 255u);
}

template <typename Pixel, uint32_t (*ToByte)(float)>
void ConvertRowFloat(const BYTE* line, uint32_t* out, int32_t width) {
    const auto* pixels = reinterpret_cast<const Pixel*>(line);
    for (int32_t x = 0; x < width; ++x) {
        out[x] = 0xFF000000u | ToByte(pixels[x].red) << 16 | ToByte(pixels[x].green) << 8 |
                 ToByte(pixels[x].blue);
    }
}

// Floating-point grey is read as floating-point colour is: linearly, clamped to 0..1.
template <typename Sample>
void ConvertRowFloatGrey(const BYTE* line, uint32_t* out, int32_t width) {
    const auto* samples = reinterpret_cast<const Sample*>(line);
    for (int32_t x = 0; x < width; ++x) {
        out[x] = 0xFF000000u | LinearToByte(samples[x]) * 0x010101u;
    }
}

// One row of the decoded picture as 32-bit words, by the library's own line conversions where it
// has them, so that every pixel comes out as its 32-bit conversion of the whole picture made it.
void ConvertRow(FIBITMAP* bitmap, bool light, int32_t y, uint32_t* out, int32_t width) {
    BYTE* line = FreeImage_GetScanLine(bitmap, y);
    auto* target = reinterpret_cast<BYTE*>(out);
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_RGB16:
            return ConvertRowRgb16<FIRGB16>(line, out, width);
        case FIT_RGBA16:
            return ConvertRowRgb16<FIRGBA16>(line, out, width);
        case FIT_RGBF:
            return light ? ConvertRowFloat<FIRGBF, LightToByte>(line, out, width)
                         : ConvertRowFloat<FIRGBF, LinearToByte<float>>(line, out, width);
        case FIT_RGBAF:
            return ConvertRowFloat<FIRGBAF, LinearToByte<float>>(line, out, width);
        case FIT_FLOAT:
            return ConvertRowFloatGrey<float>(line, out, width);
        case FIT_DOUBLE:
            return ConvertRowFloatGrey<double>(line, out, width);
        default:
            break;
    }
    switch (FreeImage_GetBPP(bitmap)) {
        case 1:
            return FreeImage_ConvertLine1To32(target, line, width, FreeImage_GetPalette(bitmap));
        case 4:
            return FreeImage_ConvertLine4To32(target, line, width, FreeImage_GetPalette(bitmap));
        case 8:
            return FreeImage_ConvertLine8To32(target, line, width, FreeImage_GetPalette(bitmap));
        case 16:
            return Is565(bitmap) ? FreeImage_ConvertLine16To32_565(target, line, width)
                                 : FreeImage_ConvertLine16To32_555(target, line, width);
        default:
            return ConvertRow24(line, out, width);
    }
}

// The library's TIFF reader takes YCbCr and CIE Lab pages through libtiff's RGBA interface,
// which has already carried out the flips of the page's Orientation tag, and of the values 5 to 8
// the flips of 1 to 4 they are taken for; what is left to do is a transposition.
uint32_t TiffOrientationLeft(uint32_t orientation, uint32_t photometric) {
    constexpr uint32_t kYCbCr = 6;
    constexpr uint32_t kCieLab = 8;  // then ICC Lab (9) and ITU Lab (10)
    constexpr uint32_t kItuLab = 10;
    if (photometric != kYCbCr && (photometric < kCieLab || photometric > kItuLab)) {
        return orientation;
    }
    static const uint32_t kLeft[9] = {1, 1, 1, 1, 1, 5, 7, 5, 7};
    return orientation <= 8 ? kLeft[orientation] : 1;
}

// The metadata of the formats whose EXIF block and profile are read here rather than by the
// library.
ImageMetadata ReadMetadata(FREE_IMAGE_FORMAT format, const File& file) {
    switch (format) {
        case FIF_JPEG:
            return ReadJpegMetadata(file);
        case FIF_PNG:
            return ReadPngMetadata(file);
        case FIF_WEBP:
            return ReadWebpMetadata(file);
        default:
            return {};
    }
}

// How the page stands, from the metadata of its format: a JPEG's APP1 block, a PNG's eXIf chunk
// and a WebP's EXIF chunk as read here, the TIFF page's own tag, the EXIF block that the library
// keeps as it was for any other format.
uint32_t PageOrientation(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const SourceFile& source,
                         int page, const ImageMetadata& metadata) {
    if (source.IsTiff()) {
        const TiffChain& chain = source.Chain();
        const uint32_t directory = chain.directories[size_t(page)];
        return TiffOrientationLeft(ReadTiffOrientation(*source.File(), chain.bigEndian, directory),
                                   ReadTiffPhotometric(*source.File(), chain.bigEndian, directory));
    }
    if (format == FIF_PNG || format == FIF_JPEG || format == FIF_WEBP) {
        return ExifOrientation(metadata.exif.data(), metadata.exif.size());
    }
    FITAG* exif = nullptr;
    if (FreeImage_GetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", &exif) && exif &&
        FreeImage_GetTagType(exif) == FIDT_BYTE) {
        return ExifOrientation(static_cast<const uint8_t*>(FreeImage_GetTagValue(exif)),
                               FreeImage_GetTagLength(exif));
    }
    return 1;
}

// A page whose profile is for ink was made colour by the library's own rule, which knows no
// profile; it is read again as ink, for the profile to make the colours.
void ReadInkIfProfiled(Bitmap& bitmap, FREE_IMAGE_FORMAT format, FreeImageIO& io,
                       InputStream& stream) {
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap.get());
    if (SpaceOfProfile(static_cast<const uint8_t*>(icc->data), icc->size) != ProfileSpace::Cmyk ||
        (icc->flags & FIICC_COLOR_IS_CMYK) || (format != FIF_JPEG && format != FIF_TIFF) ||
        !stream.Seek(0, SEEK_SET)) {
        return;
    }
    const PageMessages messages;
    Bitmap ink(
        FreeImage_LoadFromHandle(format, &io, &stream, format == FIF_JPEG ? JPEG_CMYK : TIFF_CMYK));
    if (ink && !messages.TiffFailed() && IsColourOf(ink.get(), 32) &&
        (FreeImage_GetICCProfile(ink.get())->flags & FIICC_COLOR_IS_CMYK) &&
        FreeImage_GetWidth(ink.get()) == FreeImage_GetWidth(bitmap.get()) &&
        FreeImage_GetHeight(ink.get()) == FreeImage_GetHeight(bitmap.get())) {
        bitmap = std::move(ink);
    }
}

// The palette's colours through the profile: a grey page's levels by a grey profile, any other
// palette as colours.
bool ConvertPalette(FIBITMAP* bitmap, ColourConverter& colour, const uint8_t* profile,
                    size_t size) {
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned count = FreeImage_GetColorsUsed(bitmap);
    if (!palette || count == 0) return false;
    if (SpaceOfProfile(profile, size) != ProfileSpace::Gray) {
        const auto outcome = colour.Prepare(profile, size, PixelLayout::Bgra8);
        if (outcome == ColourConverter::Outcome::Convert) colour.Apply(palette, palette, count);
        return outcome != ColourConverter::Outcome::Refused;
    }
    const auto outcome = colour.Prepare(profile, size, PixelLayout::Gray8);
    if (outcome != ColourConverter::Outcome::Convert)
        return outcome != ColourConverter::Outcome::Refused;
    std::vector<uint8_t> levels(count);
    std::vector<uint8_t> colours(size_t(count) * 3);
    for (unsigned i = 0; i < count; ++i) levels[i] = palette[i].rgbGreen;
    colour.Apply(levels.data(), colours.data(), count);
    for (unsigned i = 0; i < count; ++i) {
        palette[i].rgbBlue = colours[3 * i];
        palette[i].rgbGreen = colours[3 * i + 1];
        palette[i].rgbRed = colours[3 * i + 2];
    }
    return true;
}

bool IsInk(FIBITMAP* bitmap) {
    return (FreeImage_GetICCProfile(bitmap)->flags & FIICC_COLOR_IS_CMYK) != 0;
}

// The page's own layout as the profile converts it, in place; false for layouts it does not.
bool LayoutOf(FIBITMAP* bitmap, PixelLayout& layout) {
    switch (FreeImage_GetImageType(bitmap)) {
        case FIT_RGB16:
            layout = PixelLayout::Rgb16;
            return true;
        case FIT_RGBA16:
            layout = IsInk(bitmap) ? PixelLayout::Cmyk16 : PixelLayout::Rgba16;
            return true;
        case FIT_BITMAP:
            break;
        default:
            return false;
    }
    if (!kBlueGreenRed) return false;
    if (IsColourOf(bitmap, 24)) {
        layout = PixelLayout::Bgr8;
        return true;
    }
    if (IsColourOf(bitmap, 32)) {
        layout = IsInk(bitmap) ? PixelLayout::Cmyk8 : PixelLayout::Bgra8;
        return true;
    }
    return false;
}

// The page in sRGB, by the profile it carries. 8-bit colour is left for the resampler's rows
// (ColourPending: what the page converts to is then averaged in the profile's space and converted
// after, on a quarter of the pixels at half size and almost none for a thumbnail, where
// converting every decoded pixel cost more than half as much again as the whole batch); any
// other layout is converted in place, row by row, before anything reads it. A page without a
// profile, or with one that is sRGB already, is left as it is. `note` says why a profile was
// ignored.
bool ConvertToSrgb(FIBITMAP* bitmap, const std::vector<uint8_t>& ownProfile,
                   ColourConverter& colour, std::string& note) {
    const FIICCPROFILE* icc = FreeImage_GetICCProfile(bitmap);
    const bool library = ownProfile.empty() && icc && icc->data && icc->size > 0;
    if (!library && ownProfile.empty()) return false;
    const auto* profile = library ? static_cast<const uint8_t*>(icc->data) : ownProfile.data();
    const size_t size = library ? icc->size : ownProfile.size();
    PixelLayout layout = PixelLayout::Bgr8;
    bool known = true;
    bool pending = false;
    if (FreeImage_GetImageType(bitmap) == FIT_BITMAP && FreeImage_GetBPP(bitmap) <= 8) {
        known = ConvertPalette(bitmap, colour, profile, size);
    } else if (!LayoutOf(bitmap, layout)) {
        note = "ICC profile ignored: pixels of a kind it is not applied to";
        return false;
    } else {
        const bool words = layout == PixelLayout::Bgr8 || layout == PixelLayout::Bgra8;
        const auto outcome = colour.Prepare(profile, size, words ? PixelLayout::Bgra8 : layout);
        known = outcome != ColourConverter::Outcome::Refused;
        pending = words && outcome == ColourConverter::Outcome::Convert;
        if (!words && outcome == ColourConverter::Outcome::Convert) {
            const unsigned width = FreeImage_GetWidth(bitmap);
            for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y) {
                BYTE* line = FreeImage_GetScanLine(bitmap, int(y));
                colour.Apply(line, line, width);
            }
        }
    }
    if (!known) note = colour.Reason();
    return pending;
}

int SaveFlags(FREE_IMAGE_FORMAT format) {
    // This library's TIFF writer defaults to LZW; destination TIFF files are PackBits.
    return format == FIF_TIFF ? TIFF_PACKBITS : 0;
}

// 24-bit rows handed to the writer where they lie: a fresh header around them carries no
// metadata, resolution or transparency of any source, as a newly allocated picture would not.
// JPEG is written here, with the library writer's bytes, from the rows as they lie.
bool SaveRgbRows(BYTE* bits, size_t pitch, int32_t width, int32_t height, PendingFile& file,
                 const std::string& path) {
    const auto format = static_cast<FREE_IMAGE_FORMAT>(LibraryFormatOfFileName(path));
    if (format == FIF_UNKNOWN || width <= 0 || height <= 0 || !bits) return false;
    if (format == FIF_JPEG && kBlueGreenRed) {
        if (!file.Create(path)) return false;
        const bool written = WriteJpegRows(bits, pitch, width, height, file.Stream());
        return file.Finish() && written;
    }
    Bitmap bitmap(FreeImage_ConvertFromRawBitsEx(FALSE, bits, FIT_BITMAP, width, height, int(pitch),
                                                 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                                 FI_RGBA_BLUE_MASK, FALSE));
    if (!bitmap || !file.Create(path)) return false;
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
    // The library's own reading of an EXIF block follows its offsets out of the block (a crafted
    // one crashes it), and nothing of it reaches a destination: the library is not shown the
    // JPEG's and WebP's EXIF blocks, and the orientation is read here.
    ImageMetadata metadata = ReadMetadata(format, *source.File());
    for (const auto& [at, byte] : metadata.hidden) stream.Overlay(at, byte);
    // The library reads neither a PNG's eXIf chunk nor (for a slip in its call to libpng) its
    // iCCP chunk: both are read here.
    note_.clear();
    if (!metadata.iccp.empty() && !InflatePngProfile(metadata.iccp, metadata.profile)) {
        note_ = "ICC profile ignored: its iCCP chunk does not inflate";
    }
    // The conversion is made before the page is decoded: made after, its memory would lie above
    // the page's and keep the next page from taking the same place (a batch then held two). A
    // page of 16-bit colour needs a transform of its own, made when its rows are known.
    if (!metadata.deepColour &&
        SpaceOfProfile(metadata.profile.data(), metadata.profile.size()) == ProfileSpace::Rgb) {
        colour_.Prepare(metadata.profile.data(), metadata.profile.size(), PixelLayout::Bgra8);
    }
    FreeImageIO io = SourceIo();
    if (!SizeWithinBudget(format, source, page, io, stream)) return false;
    // The library's TIFF reader hands over a page whose strips could not be read as if it had
    // been read; such a page fails to load.
    const PageMessages messages;
    // Ink with a profile is read as ink, for the profile to make its colours: read otherwise, the
    // library makes colour of it by a rule of its own and drops the profile.
    const bool ink = source.IsTiff() && IsTiffProfiledInk(*source.File(), source.Chain().bigEndian,
                                                          source.Chain().directories[size_t(page)]);
    Bitmap colour;
    const JpegRead read =
        format == FIF_JPEG ? ReadJpegPage(stream, colour, pixels_) : JpegRead::Library;
    if (read == JpegRead::Library) {
        colour.reset(FreeImage_LoadFromHandle(format, &io, &stream, ink ? TIFF_CMYK : 0));
    }
    colour = ToRowLayout(std::move(colour));
    if (!colour || messages.TiffFailed()) return false;
    const auto width = static_cast<int32_t>(FreeImage_GetWidth(colour.get()));
    const auto height = static_cast<int32_t>(FreeImage_GetHeight(colour.get()));
    if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxSourcePixels) return false;
    if (FreeImage_GetICCProfile(colour.get())->size > 0 || !metadata.profile.empty()) {
        ReadInkIfProfiled(colour, format, io, stream);
        colourPending_ = ConvertToSrgb(colour.get(), metadata.profile, colour_, note_);
        // Ink whose profile could not be used is made colour by the library's own rule after all.
        if (IsInk(colour.get()) && !note_.empty()) {
            if (!stream.Seek(0, SEEK_SET)) return false;
            colour = ToRowLayout(Bitmap(FreeImage_LoadFromHandle(format, &io, &stream, 0)));
            if (!colour || messages.TiffFailed() ||
                int64_t(FreeImage_GetWidth(colour.get())) != width ||
                int64_t(FreeImage_GetHeight(colour.get())) != height) {
                return false;
            }
        }
    }
    bitmap_ = std::move(colour);
    light_ = source.IsTiff() && IsTiffLogLuv(*source.File(), source.Chain().bigEndian,
                                             source.Chain().directories[size_t(page)]);
    rgb24_ = kBlueGreenRed && IsColourOf(bitmap_.get(), 24);
    turn_ = TurnOf(PageOrientation(format, bitmap_.get(), source, page, metadata));
    width_ = width;
    height_ = height;
    return true;
}

void SourceImage::Release() {
    bitmap_.reset();
    pixels_.reset();
    note_.clear();
    colourPending_ = false;
    rgb24_ = false;
    turn_ = {};
    width_ = 0;
    height_ = 0;
    rowsCount_ = 0;
    if (rows_.capacity() > kKeptBufferPixels) std::vector<uint32_t>().swap(rows_);
}

const uint32_t* SourceImage::Rows(int32_t first, int32_t count) {
    // 32-bit rows are never padded, so they lie back to back in the bitmap already.
    if (IsColourOf(bitmap_.get(), 32)) {
        return reinterpret_cast<const uint32_t*>(FreeImage_GetScanLine(bitmap_.get(), first));
    }
    // An enlarged picture asks for the same rows for several destination rows.
    if (first == rowsFirst_ && count <= rowsCount_) return rows_.data();
    rows_.resize(size_t(count) * size_t(width_));
    for (int32_t y = 0; y < count; ++y) {
        ConvertRow(bitmap_.get(), light_, first + y, rows_.data() + size_t(y) * size_t(width_),
                   width_);
    }
    rowsFirst_ = first;
    rowsCount_ = count;
    return rows_.data();
}

const uint8_t* SourceImage::Row24(int32_t y) {
    return rgb24_ ? FreeImage_GetScanLine(bitmap_.get(), y) : nullptr;
}

// The page's 8-bit colour in sRGB, in place, for a destination that has as many pixels as the
// page or more: there every destination pixel is a copy of a page pixel, or an average of a few,
// so converting the page costs least and gives the colours of a conversion before the resize.
void SourceImage::ConvertPageColours() {
    if (!colourPending_) return;
    colourPending_ = false;
    if (IsColourOf(bitmap_.get(), 32)) {
        for (int32_t y = 0; y < height_; ++y) {
            BYTE* line = FreeImage_GetScanLine(bitmap_.get(), y);
            colour_.Apply(line, line, size_t(width_));
        }
        return;
    }
    // 24-bit rows go through a row of words, the layout the converter was made for.
    std::vector<uint32_t> words(static_cast<size_t>(width_));
    for (int32_t y = 0; y < height_; ++y) {
        BYTE* line = FreeImage_GetScanLine(bitmap_.get(), y);
        ConvertRow24(line, words.data(), width_);
        colour_.Apply(words.data(), words.data(), words.size());
        PackRow24(words.data(), line, width_);
    }
}

namespace {

// Where a target of newWidth x newHeight, written at the start of the page's memory, can stay
// there: each of its rows lands only on rows the resampler has read, given their blocks.
bool PlaceBehindReading(RgbImage& target, FIBITMAP* bitmap, const std::vector<BlockSpan>& rows,
                        int32_t newWidth) {
    const size_t pitch = FreeImage_GetPitch(bitmap);
    const auto height = int32_t(FreeImage_GetHeight(bitmap));
    return WritesBehindReading(rows, height, pitch, RgbImage::PitchOf(newWidth)) &&
           target.Place(FreeImage_GetBits(bitmap), pitch * size_t(height), newWidth,
                        int32_t(rows.size()));
}

}  // namespace

// A reduction whose every destination row lands on decoded rows already read is written over
// the decoded page itself, so the page and its destination are not held side by side. A page
// to be turned is reduced so in its stored frame and then turned into the page's memory after
// it (TurnReduced); only where there is no room is the destination a block of its own.
bool SourceImage::ResampleInto(RgbImage& target, int32_t newWidth, int32_t newHeight) {
    if (!bitmap_ || newWidth <= 0 || newHeight <= 0) return false;
    const bool reduced = int64_t{newWidth} * newHeight < int64_t{width_} * height_;
    if (!reduced) ConvertPageColours();
    const RowFilter* colour = colourPending_ ? &colour_ : nullptr;
    if (!turn_.IsNone()) {
        return (reduced && ResampleTurnedInPlace(target, newWidth, newHeight, colour)) ||
               ResampleTurned(*this, width_, height_, turn_, target, newWidth, newHeight, colour);
    }
    const bool resized = newWidth != width_ || newHeight != height_;
    if (resized) {
        std::vector<BlockSpan> rows = BlockSpans(height_, newHeight);
        if (PlaceBehindReading(target, bitmap_.get(), rows, newWidth) ||
            target.Allocate(newWidth, newHeight)) {
            FilteredTarget coloured(target, colour, newWidth);
            ResampleBox(*this, width_, height_, coloured, BlockSpans(width_, newWidth),
                        std::move(rows));
            return true;
        }
        return false;
    }
    return ResampleRows(*this, width_, height_, target, newWidth, newHeight);
}

// The reduction in the stored frame over the page's memory, then turned into the memory after
// it, or into the target's own where the two do not fit the page.
bool SourceImage::ResampleTurnedInPlace(RgbImage& target, int32_t newWidth, int32_t newHeight,
                                        const RowFilter* colour) {
    const int32_t storedWidth = turn_.transposed ? newHeight : newWidth;
    const int32_t storedHeight = turn_.transposed ? newWidth : newHeight;
    std::vector<BlockSpan> rows = SpansOf(height_, storedHeight, turn_.reverseRows);
    RgbImage stored;
    if (!PlaceBehindReading(stored, bitmap_.get(), rows, storedWidth)) return false;
    const size_t used = (stored.Pitch() * size_t(storedHeight) + 15) & ~size_t{15};
    const size_t size = FreeImage_GetPitch(bitmap_.get()) * size_t(height_);
    if (!target.Place(FreeImage_GetBits(bitmap_.get()) + used, size - used, newWidth, newHeight) &&
        !target.Allocate(newWidth, newHeight)) {
        return false;
    }
    FilteredTarget coloured(stored, colour, storedWidth);
    ResampleBox(*this, width_, height_, coloured,
                SpansOf(width_, storedWidth, turn_.reverseColumns), std::move(rows));
    TurnImage(stored, turn_, target);
    return true;
}

// A 24-bit picture is written from the decoded rows themselves; other layouts are packed into
// the scratch image first.
bool SourceImage::SaveTo(PendingFile& file, const std::string& path, RgbImage& scratch) {
    if (!turn_.IsNone()) {
        return ResampleInto(scratch, Width(), Height()) && scratch.SaveTo(file, path);
    }
    ConvertPageColours();
    if (bitmap_ && IsColourOf(bitmap_.get(), 24)) {
        return SaveRgbRows(FreeImage_GetBits(bitmap_.get()), FreeImage_GetPitch(bitmap_.get()),
                           width_, height_, file, path);
    }
    return scratch.CopyFrom(*this, width_, height_) && scratch.SaveTo(file, path);
}

bool SourceImage::Save(const std::string& path) {
    PendingFile file;
    RgbImage scratch;
    return SaveTo(file, path, scratch) && file.Commit();
}

bool RgbImage::SaveTo(PendingFile& file, const std::string& path) {
    return SaveRgbRows(bits_, pitch_, width_, height_, file, path);
}

bool PixelImage::SaveTo(PendingFile& file, const std::string& path) const {
    BufferRows rows(pixels_, width_);
    RgbImage packed;
    return packed.CopyFrom(rows, width_, height_) && packed.SaveTo(file, path);
}

bool PixelImage::Save(const std::string& path) const {
    PendingFile file;
    return SaveTo(file, path) && file.Commit();
}

}  // namespace kv::converter
