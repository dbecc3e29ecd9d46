#include "converter/JpegPages.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h wants size_t and FILE declared before it, and comes before the library's header, as
// in the library's own reader: that header defines TRUE and FALSE, which would make jmorecfg.h
// declare its boolean otherwise than libjpeg was built with.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
#include <FreeImage.h>
// clang-format on

#include "converter/PageArena.h"
#include "converter/Streams.h"

namespace kv::converter {

namespace {

// The library's reader reads its source 4 KB at a time; so does this one, so that a cut file
// runs out at the same point of the decoding and gives the same rows and messages.
constexpr size_t kInputBufferSize = 4096;
// The library's message when it cannot allocate a page.
constexpr const char* kNoMemory =
    "DIB allocation failed, maybe caused by an invalid image size or by a lack of memory";
// Rows asked of libjpeg at a time.
constexpr int kRowsAtOnce = 16;

// The library's 24-bit pixels lie as blue, green, red, which libjpeg-turbo writes as it decodes.
constexpr bool kBlueGreenRed = FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2;

// The library's writer writes its destination 4 KB at a time.
constexpr size_t kOutputBufferSize = 4096;
// The resolution of a bitmap that the library makes, which its writer puts in the JFIF header.
constexpr unsigned kLibraryDotsPerMeter = 2835;

// Until the header is read, libjpeg's messages are held back, and any message, or any error,
// hands the page to the library's reader, which reads the header again and says it all itself.
// Once the page is this reader's, messages go where the library's reader sends them, and errors
// stop the page as they stop it there (but for an unknown marker, which it lets pass).
struct ErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    bool forward = false;
    bool heard = false;
};

struct Source {
    jpeg_source_mgr pub;  // first, as above
    InputStream* stream = nullptr;
    bool startOfFile = true;
    JOCTET buffer[kInputBufferSize];
};

// Everything a decoding holds, outside the function that libjpeg's errors jump out of: nothing
// there has a destructor to skip.
struct Decoding {
    jpeg_decompress_struct info;
    ErrorManager errors;
    Source source;
    FIBITMAP* bitmap = nullptr;
    unsigned char* pixels = nullptr;
};

ErrorManager& ErrorsOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorManager*>(info->err);
}

Source& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<Source*>(info->src);
}

void OutputMessage(j_common_ptr info) {
    ErrorManager& errors = ErrorsOf(info);
    if (!errors.forward) {
        errors.heard = true;
        return;
    }
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    FreeImage_OutputMessageProc(FIF_JPEG, "%s", text);
}

void ExitOnError(j_common_ptr info) {
    ErrorManager& errors = ErrorsOf(info);
    info->err->output_message(info);
    if (errors.forward && errors.pub.msg_code == JERR_UNKNOWN_MARKER) return;
    std::longjmp(errors.jump, 1);
}

void InitSource(j_decompress_ptr info) {
    SourceOf(info).startOfFile = true;
}

// At the end of the data: an error if there was none at all, else one warning and a made-up end
// of image, again at each call, as the library's reader does.
boolean FillInput(j_decompress_ptr info) {
    Source& source = SourceOf(info);
    size_t count = source.stream->Read(source.buffer, kInputBufferSize);
    if (count == 0) {
        if (source.startOfFile) {
            info->err->msg_code = JERR_INPUT_EMPTY;
            info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
        }
        info->err->msg_code = JWRN_JPEG_EOF;
        info->err->emit_message(reinterpret_cast<j_common_ptr>(info), -1);
        source.buffer[0] = JOCTET(0xFF);
        source.buffer[1] = JOCTET(JPEG_EOI);
        count = 2;
    }
    source.pub.next_input_byte = source.buffer;
    source.pub.bytes_in_buffer = count;
    source.startOfFile = false;
    return TRUE;
}

// By refilling, never by seeking: past the end of the file this inserts the same ends of image.
void SkipInput(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    Source& source = SourceOf(info);
    while (count > long(source.pub.bytes_in_buffer)) {
        count -= long(source.pub.bytes_in_buffer);
        FillInput(info);
    }
    source.pub.next_input_byte += size_t(count);
    source.pub.bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

struct Destination {
    jpeg_destination_mgr pub;  // first, as above
    OutputStream* stream = nullptr;
    JOCTET buffer[kOutputBufferSize];
};

struct Encoding {
    jpeg_compress_struct info;
    ErrorManager errors;
    Destination destination;
};

Destination& DestinationOf(j_compress_ptr info) {
    return *reinterpret_cast<Destination*>(info->dest);
}

void InitDestination(j_compress_ptr info) {
    Destination& destination = DestinationOf(info);
    destination.pub.next_output_byte = destination.buffer;
    destination.pub.free_in_buffer = kOutputBufferSize;
}

void Write(j_compress_ptr info, size_t count) {
    Destination& destination = DestinationOf(info);
    if (destination.stream->Write(destination.buffer, count) != count) {
        info->err->msg_code = JERR_FILE_WRITE;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
}

boolean EmptyOutput(j_compress_ptr info) {
    Write(info, kOutputBufferSize);
    InitDestination(info);
    return TRUE;
}

void TermDestination(j_compress_ptr info) {
    const size_t count = kOutputBufferSize - DestinationOf(info).pub.free_in_buffer;
    if (count > 0) Write(info, count);
}

void SetUp(Decoding& d, InputStream& stream) {
    d.info.err = jpeg_std_error(&d.errors.pub);
    d.errors.pub.error_exit = ExitOnError;
    d.errors.pub.output_message = OutputMessage;
    jpeg_create_decompress(&d.info);
    d.source.stream = &stream;
    d.source.pub.init_source = InitSource;
    d.source.pub.fill_input_buffer = FillInput;
    d.source.pub.skip_input_data = SkipInput;
    d.source.pub.resync_to_restart = jpeg_resync_to_restart;
    d.source.pub.term_source = TermSource;
    d.source.pub.bytes_in_buffer = 0;
    d.source.pub.next_input_byte = nullptr;
    d.info.src = &d.source.pub;
    // The library's reader keeps these segments; libjpeg reads a kept segment otherwise than a
    // skipped one (a cut file ends inside it at another point).
    jpeg_save_markers(&d.info, JPEG_COM, 0xFFFF);
    for (int m = 0; m < 16; ++m) jpeg_save_markers(&d.info, JPEG_APP0 + m, 0xFFFF);
}

bool Starts(const jpeg_marker_struct& marker, const char* text, unsigned length) {
    return marker.data_length >= length && std::memcmp(marker.data, text, length) == 0;
}

// Segments whose reading by the library could say something: a JFIF extension (a thumbnail,
// which it decodes) and an EXIF block it is shown (the program hides the ones it reads itself,
// but not past the segments it looks at).
bool LibraryReadsMarkers(const jpeg_decompress_struct& info) {
    for (auto* marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 && !Starts(*marker, "JFIF", 5)) return true;
        if (marker->marker == JPEG_APP0 + 1 &&
            (marker->data_length < 6 || Starts(*marker, "Exif", 4)))
            return true;
    }
    return false;
}

// 24-bit colour from YCbCr or RGB, 8-bit grey; ink and anything else is the library's.
bool IsOurs(const jpeg_decompress_struct& info, const ErrorManager& errors) {
    if (errors.heard || !kBlueGreenRed || LibraryReadsMarkers(info)) return false;
    const bool colour = (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB) &&
                        info.num_components == 3 && info.out_color_space == JCS_RGB;
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1 &&
                      info.out_color_space == JCS_GRAYSCALE;
    return colour || grey;
}

// The library's page: its pitch, a grey palette, its resolution, the profile it reads.
bool MakeBitmap(Decoding& d) {
    const unsigned width = d.info.output_width;
    const unsigned height = d.info.output_height;
    const unsigned bpp = 8 * unsigned(d.info.output_components);
    const size_t line = (size_t{width} * bpp + 7) / 8;
    const size_t pitch = (line + 3) & ~size_t{3};
    d.pixels = static_cast<unsigned char*>(AllocatePageBlock(pitch * height));
    if (d.pixels) {
        // A header around the block, which stays ours (copySource FALSE).
        d.bitmap = FreeImage_ConvertFromRawBitsEx(FALSE, d.pixels, FIT_BITMAP, int(width),
                                                  int(height), int(pitch), bpp, FI_RGBA_RED_MASK,
                                                  FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    }
    if (!d.bitmap) {
        FreeImage_OutputMessageProc(FIF_JPEG, "%s", kNoMemory);
        return false;
    }
    // libjpeg writes every pixel; the bytes that pad a row are cleared, as the library does.
    for (size_t y = 0; line < pitch && y < height; ++y) {
        std::memset(d.pixels + y * pitch + line, 0, pitch - line);
    }
    if (bpp == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(d.bitmap);
        for (int i = 0; i < 256; ++i) {
            palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
        }
    }
    if (d.info.density_unit == 1) {
        FreeImage_SetDotsPerMeterX(d.bitmap, unsigned(float(d.info.X_density) / 0.0254000 + 0.5));
        FreeImage_SetDotsPerMeterY(d.bitmap, unsigned(float(d.info.Y_density) / 0.0254000 + 0.5));
    } else if (d.info.density_unit == 2) {
        FreeImage_SetDotsPerMeterX(d.bitmap, unsigned(d.info.X_density * 100));
        FreeImage_SetDotsPerMeterY(d.bitmap, unsigned(d.info.Y_density * 100));
    }
    JOCTET* profile = nullptr;
    unsigned size = 0;
    if (jpeg_read_icc_profile(&d.info, &profile, &size)) {
        FreeImage_CreateICCProfile(d.bitmap, profile, long(size));
        std::free(profile);
    }
    return true;
}

// The rows bottom first, as the library stores them.
void ReadRows(Decoding& d) {
    const size_t pitch = FreeImage_GetPitch(d.bitmap);
    const JDIMENSION height = d.info.output_height;
    JSAMPROW rows[kRowsAtOnce];
    while (d.info.output_scanline < height) {
        const JDIMENSION first = d.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(kRowsAtOnce, height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = d.pixels + (height - 1 - first - i) * pitch;
        jpeg_read_scanlines(&d.info, rows, count);
    }
}

// The library reader's steps with its default flags: libjpeg's fast integer transform and
// plain upsampling. libjpeg's errors jump out of here.
JpegRead Decode(Decoding& d) {
    jpeg_read_header(&d.info, TRUE);
    if (!IsOurs(d.info, d.errors)) return JpegRead::Library;
    d.errors.forward = true;
    if (d.info.out_color_space == JCS_RGB) d.info.out_color_space = JCS_EXT_BGR;
    d.info.scale_num = 1;
    d.info.scale_denom = 1;
    d.info.dct_method = JDCT_IFAST;
    d.info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&d.info);
    if (!MakeBitmap(d)) return JpegRead::Failed;
    ReadRows(d);
    jpeg_finish_decompress(&d.info);
    return JpegRead::Decoded;
}

JpegRead DecodeOrJump(Decoding& d, InputStream& stream) {
    if (setjmp(d.errors.jump)) return d.errors.forward ? JpegRead::Failed : JpegRead::Library;
    SetUp(d, stream);
    return Decode(d);
}

// The library writer's settings for a 24-bit bitmap of its own making; libjpeg reads the rows as
// blue, green, red, where the library's writer swaps each row to red first.
void Encode(Encoding& e, const unsigned char* bits, size_t pitch, int32_t width, int32_t height) {
    e.info.err = jpeg_std_error(&e.errors.pub);
    e.errors.pub.error_exit = ExitOnError;
    e.errors.pub.output_message = OutputMessage;
    e.errors.forward = true;
    jpeg_create_compress(&e.info);
    e.destination.pub.init_destination = InitDestination;
    e.destination.pub.empty_output_buffer = EmptyOutput;
    e.destination.pub.term_destination = TermDestination;
    e.info.dest = &e.destination.pub;
    e.info.image_width = JDIMENSION(width);
    e.info.image_height = JDIMENSION(height);
    e.info.in_color_space = JCS_EXT_BGR;
    e.info.input_components = 3;
    jpeg_set_defaults(&e.info);
    const auto density = UINT16(0.5 + 0.0254 * kLibraryDotsPerMeter);
    e.info.X_density = density;
    e.info.Y_density = density;
    e.info.density_unit = 1;
    jpeg_set_quality(&e.info, 75, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        // libjpeg only reads the rows; its interface is not const.
        auto* row =
            const_cast<JSAMPROW>(bits + size_t(height - 1 - int32_t(e.info.next_scanline)) * pitch);
        jpeg_write_scanlines(&e.info, &row, 1);
    }
    jpeg_finish_compress(&e.info);
}

bool EncodeOrJump(Encoding& e, const unsigned char* bits, size_t pitch, int32_t width,
                  int32_t height) {
    if (setjmp(e.errors.jump)) return false;
    Encode(e, bits, pitch, width, height);
    return true;
}

}  // namespace

bool WriteJpegRows(const unsigned char* bits, size_t pitch, int32_t width, int32_t height,
                   OutputStream& stream) {
    auto e = std::make_unique<Encoding>();
    e->destination.stream = &stream;
    const bool written = EncodeOrJump(*e, bits, pitch, width, height);
    jpeg_destroy_compress(&e->info);
    return written;
}

void PixelBlockDeleter::operator()(unsigned char* block) const {
    FreePageBlock(block);
}

JpegRead ReadJpegPage(InputStream& stream, std::unique_ptr<FIBITMAP, LibraryBitmapDeleter>& bitmap,
                      PixelBlock& pixels) {
    // Value-initialised: a decompressor that libjpeg could not create is destroyed as none.
    auto d = std::make_unique<Decoding>();
    const JpegRead read = DecodeOrJump(*d, stream);
    jpeg_destroy_decompress(&d->info);
    if (read == JpegRead::Decoded) {
        bitmap.reset(d->bitmap);
        pixels.reset(d->pixels);
        return read;
    }
    if (d->bitmap) FreeImage_Unload(d->bitmap);
    FreePageBlock(d->pixels);
    if (read == JpegRead::Library && !stream.Seek(0, SEEK_SET)) return JpegRead::Failed;
    return read;
}

}  // namespace kv::converter
