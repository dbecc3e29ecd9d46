#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// jpeglib.h wants size_t and FILE declared before it, and comes before the library's header (see
// JpegPages.cpp).
// clang-format off
#include <jpeglib.h>
#include <FreeImage.h>
// clang-format on

#include "TestSupport.h"
#include "converter/FileSystem.h"
#include "converter/ImageLibrary.h"
#include "converter/JpegPages.h"
#include "converter/LibraryMessages.h"
#include "converter/SourceFile.h"
#include "converter/Streams.h"

// JPEG pages read and written here against the image library's own reader and writer, on files
// made by the same libjpeg: every layout, coding and fault a photo folder holds. A page read
// here has the library's size, rows (padding included), palette, profile and resolution, and
// the page's messages are the library's; a page left to the library is handed back untouched.
namespace kv::converter {
namespace {

using Bitmap = std::unique_ptr<FIBITMAP, LibraryBitmapDeleter>;

// What libjpeg is asked to make.
struct Encoding {
    int width = 40;
    int height = 30;
    J_COLOR_SPACE input = JCS_RGB;       // or JCS_GRAYSCALE, JCS_CMYK
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's default for the input
    int lumaH = 2, lumaV = 2;
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
    std::vector<uint8_t> profile;

    Encoding& Size(int w, int h) {
        width = w, height = h;
        return *this;
    }
    Encoding& Input(J_COLOR_SPACE space) {
        input = space;
        return *this;
    }
    Encoding& Stored(J_COLOR_SPACE space) {
        stored = space;
        return *this;
    }
    Encoding& Luma(int h, int v) {
        lumaH = h, lumaV = v;
        return *this;
    }
    Encoding& Progressive() {
        progressive = true;
        return *this;
    }
    Encoding& Arithmetic() {
        arithmetic = true;
        return *this;
    }
    Encoding& Restarts(int rows) {
        restartRows = rows;
        return *this;
    }
    Encoding& Profile(std::vector<uint8_t> bytes) {
        profile = std::move(bytes);
        return *this;
    }
};

// Smooth ramps with a little noise, different in every channel, so that a swapped or shifted
// sample shows.
std::vector<uint8_t> Pixels(const Encoding& e, int components) {
    std::vector<uint8_t> pixels(size_t(e.width) * size_t(e.height) * size_t(components));
    uint32_t noise = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        const size_t pixel = i / size_t(components);
        const auto x = int(pixel % size_t(e.width));
        const auto y = int(pixel / size_t(e.width));
        const auto c = int(i % size_t(components));
        pixels[i] = uint8_t(x * (5 + c * 3) + y * (7 - c * 2) + c * 60 + int(noise >> 28));
    }
    return pixels;
}

std::string Encode(const Encoding& e) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = JDIMENSION(e.width);
    info.image_height = JDIMENSION(e.height);
    info.in_color_space = e.input;
    info.input_components = e.input == JCS_GRAYSCALE ? 1 : e.input == JCS_CMYK ? 4 : 3;
    jpeg_set_defaults(&info);
    if (e.stored != JCS_UNKNOWN) jpeg_set_colorspace(&info, e.stored);
    if (info.num_components >= 3) {
        info.comp_info[0].h_samp_factor = e.lumaH;
        info.comp_info[0].v_samp_factor = e.lumaV;
    }
    jpeg_set_quality(&info, 85, TRUE);
    if (e.progressive) jpeg_simple_progression(&info);
    info.arith_code = e.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = e.restartRows;
    jpeg_start_compress(&info, TRUE);
    if (!e.profile.empty()) {
        jpeg_write_icc_profile(&info, e.profile.data(), unsigned(e.profile.size()));
    }
    std::vector<uint8_t> pixels = Pixels(e, info.input_components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = pixels.data() +
                       size_t(info.next_scanline) * size_t(e.width) * size_t(info.input_components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return file;
}

// Where the entropy-coded data of the first scan starts.
size_t ScanData(const std::string& jpeg) {
    const size_t sos = jpeg.find("\xFF\xDA");
    return sos + 2 + (size_t(uint8_t(jpeg[sos + 2])) << 8 | uint8_t(jpeg[sos + 3]));
}

// Bytes of scan data overwritten with a pattern no encoder writes: corrupt Huffman codes and a
// stray marker.
std::string Corrupted(std::string jpeg) {
    const size_t at = ScanData(jpeg) + 40;
    jpeg.replace(at, 6, "\xFF\x00\x13\x37\xFF\xD4", 6);
    return jpeg;
}

struct Case {
    const char* name;
    std::string file;
    JpegRead expected;
};

std::vector<Case> Cases() {
    const std::string baseline = Encode(Encoding());
    const std::string progressive = Encode(Encoding().Size(64, 48).Progressive());
    std::vector<uint8_t> profile(70000);  // two APP2 segments
    for (size_t i = 0; i < profile.size(); ++i) profile[i] = uint8_t(i * 31 + i / 251);
    const std::string exif = std::string(
        "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    return {
        {"colour 4:2:0", baseline, JpegRead::Decoded},
        {"colour 4:2:0, odd size (padded rows)", Encode(Encoding().Size(37, 29)),
         JpegRead::Decoded},
        {"colour 4:4:4", Encode(Encoding().Luma(1, 1)), JpegRead::Decoded},
        {"colour 4:2:2", Encode(Encoding().Size(41, 30).Luma(2, 1)), JpegRead::Decoded},
        {"progressive", progressive, JpegRead::Decoded},
        {"arithmetic coding", Encode(Encoding().Arithmetic()), JpegRead::Decoded},
        {"restart markers", Encode(Encoding().Size(50, 70).Restarts(1)), JpegRead::Decoded},
        {"RGB stored as RGB", Encode(Encoding().Stored(JCS_RGB)), JpegRead::Decoded},
        {"grey, odd width", Encode(Encoding().Size(33, 17).Input(JCS_GRAYSCALE)),
         JpegRead::Decoded},
        {"profiled", Encode(Encoding().Profile(profile)), JpegRead::Decoded},
        {"orientation 6 as the program shows it (APP15)", test::WithJpegSegment(baseline, 15, exif),
         JpegRead::Decoded},
        {"XMP block",
         test::WithJpegSegment(baseline, 1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 34)),
         JpegRead::Decoded},
        {"an APP0 segment other than JFIF", test::WithJpegSegment(baseline, 0, "Picasa"),
         JpegRead::Library},
        {"EXIF block the library reads", test::WithJpegSegment(baseline, 1, exif),
         JpegRead::Library},
        {"JFXX thumbnail", test::WithJpegSegment(baseline, 0, std::string("JFXX\0\x13", 6)),
         JpegRead::Library},
        {"CMYK", Encode(Encoding().Input(JCS_CMYK)), JpegRead::Library},
        {"YCCK", Encode(Encoding().Input(JCS_CMYK).Stored(JCS_YCCK)), JpegRead::Library},
        {"cut in the scan", baseline.substr(0, ScanData(baseline) + 100), JpegRead::Decoded},
        {"progressive cut in a later scan", progressive.substr(0, progressive.size() * 2 / 3),
         JpegRead::Decoded},
        {"corrupt scan data", Corrupted(baseline), JpegRead::Decoded},
        {"cut in the header", baseline.substr(0, 120), JpegRead::Library},
        {"not a JPEG", std::string("\x89PNG\r\n\x1A\n\0\0\0\0", 12), JpegRead::Library},
        {"empty", "", JpegRead::Library},
    };
}

// The library's page and this reader's, byte for byte where the page is read.
void ExpectSamePage(FIBITMAP* ours, FIBITMAP* library) {
    ASSERT_TRUE(ours);
    ASSERT_TRUE(library);
    ASSERT_EQ(FreeImage_GetWidth(ours), FreeImage_GetWidth(library));
    ASSERT_EQ(FreeImage_GetHeight(ours), FreeImage_GetHeight(library));
    ASSERT_EQ(FreeImage_GetBPP(ours), FreeImage_GetBPP(library));
    ASSERT_EQ(FreeImage_GetPitch(ours), FreeImage_GetPitch(library));
    EXPECT_EQ(FreeImage_GetColorType(ours), FreeImage_GetColorType(library));
    const unsigned pitch = FreeImage_GetPitch(ours);
    for (unsigned y = 0; y < FreeImage_GetHeight(ours); ++y) {
        ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(ours, int(y)),
                              FreeImage_GetScanLine(library, int(y)), pitch),
                  0)
            << "row " << y;
    }
    if (FreeImage_GetBPP(ours) == 8) {
        EXPECT_EQ(std::memcmp(FreeImage_GetPalette(ours), FreeImage_GetPalette(library),
                              256 * sizeof(RGBQUAD)),
                  0);
    }
    const FIICCPROFILE* a = FreeImage_GetICCProfile(ours);
    const FIICCPROFILE* b = FreeImage_GetICCProfile(library);
    ASSERT_EQ(a->size, b->size);
    EXPECT_EQ(a->flags, b->flags);
    if (a->size > 0) {
        EXPECT_EQ(std::memcmp(a->data, b->data, a->size), 0);
    }
    EXPECT_EQ(FreeImage_GetDotsPerMeterX(ours), FreeImage_GetDotsPerMeterX(library));
    EXPECT_EQ(FreeImage_GetDotsPerMeterY(ours), FreeImage_GetDotsPerMeterY(library));
}

class JpegPages : public ::testing::Test {
protected:
    // The file read here, as a page's load reads it; what libjpeg said goes to `reason`, where
    // the stream stood after it to `position`.
    JpegRead Read(const std::string& file, Bitmap& bitmap, PixelBlock& pixels, std::string& reason,
                  int64_t& position) {
        const std::string path = dir / "page.jpg";
        test::WriteFile(path, std::vector<unsigned char>(file.begin(), file.end()));
        SourceFile source;
        EXPECT_TRUE(source.Open(path, false));
        InputStream stream(source.File());
        const PageMessages messages;
        const JpegRead read = ReadJpegPage(stream, bitmap, pixels);
        reason = messages.Reason();
        position = stream.Tell();
        return read;
    }

    ImageLibrarySession library;
    test::TempDir dir;
};

TEST_F(JpegPages, ReadAsTheLibraryReadsThemOrLeftToIt) {
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        Bitmap ours;
        PixelBlock pixels;
        std::string ourReason;
        int64_t position = -1;
        const JpegRead read = Read(test.file, ours, pixels, ourReason, position);
        EXPECT_EQ(int(read), int(test.expected));
        std::string libraryReason;
        Bitmap theirs;
        {
            const PageMessages messages;
            theirs.reset(FreeImage_Load(FIF_JPEG, (dir / "page.jpg").c_str(), 0));
            libraryReason = messages.Reason();
        }
        if (read == JpegRead::Library) {
            // Nothing said, nothing kept, and the stream back where the library starts.
            EXPECT_FALSE(ours);
            EXPECT_EQ(ourReason, "");
            EXPECT_EQ(position, 0);
            continue;
        }
        EXPECT_EQ(ourReason, libraryReason);
        if (read == JpegRead::Failed) {
            EXPECT_FALSE(ours);
            EXPECT_FALSE(theirs);
            continue;
        }
        ExpectSamePage(ours.get(), theirs.get());
    }
}

// The messages compared above are there at all: libjpeg's warnings reach the page's reason.
TEST_F(JpegPages, CutAndCorruptPagesSayWhatTheLibrarySays) {
    const std::string baseline = Encode(Encoding());
    // libjpeg's own wording, passed on as the library passes it on.
    struct Expected {
        std::string file;
        const char* reason;
    };
    const std::vector<Expected> cases = {
        {baseline.substr(0, ScanData(baseline) + 100), "Premature end of JPEG file"},
        {Corrupted(baseline), "Corrupt JPEG data: "},
    };
    for (const Expected& test : cases) {
        Bitmap ours;
        PixelBlock pixels;
        std::string reason;
        int64_t position = -1;
        EXPECT_EQ(int(Read(test.file, ours, pixels, reason, position)), int(JpegRead::Decoded));
        EXPECT_EQ(reason.rfind(test.reason, 0), 0u) << reason;
    }
}

unsigned DLL_CALLCONV WriteToStream(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    if (size == 0) return 0;
    return unsigned(static_cast<OutputStream*>(handle)->Write(buffer, size_t(size) * count) / size);
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t count = 0;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, count);
        std::fclose(file);
    }
    return bytes;
}

// The library writer's file of a 24-bit picture, and whether it said it wrote it; `allowance`
// bytes may be written (negative: all).
struct Written {
    bool written;
    std::string bytes;
    std::string reason;
};

template <typename Write>
Written WriteWith(const std::string& path, int64_t allowance, Write write) {
    LimitWritesForTesting(allowance);
    OutputStream stream;
    EXPECT_TRUE(stream.Create(path));
    Written result;
    {
        const PageMessages messages;
        result.written = write(stream);
        result.reason = messages.Reason();
    }
    stream.Finish();
    LimitWritesForTesting(-1);
    result.bytes = ReadAll(path);
    std::remove(path.c_str());
    return result;
}

TEST_F(JpegPages, WrittenAsTheLibraryWritesThem) {
    struct Size {
        int width, height;
        int64_t allowance;
    };
    // Odd sizes have padded rows; the last picture is noise large enough that a write fails
    // inside libjpeg's output, as on a full disk.
    const std::vector<Size> sizes = {{1, 1, -1}, {37, 29, -1}, {640, 480, -1}, {900, 700, 0}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Encoding e;
        e.width = size.width;
        e.height = size.height;
        std::vector<uint8_t> pixels = Pixels(e, 3);
        const size_t pitch = (size_t(size.width) * 3 + 3) & ~size_t{3};
        std::vector<uint8_t> rows(pitch * size_t(size.height), 0xA5);
        // Noise does not compress: the failing write's file is larger than the stream's buffer.
        uint32_t noise = 99;
        if (size.allowance >= 0) {
            for (uint8_t& sample : pixels)
                sample = uint8_t((noise = noise * 1664525u + 1013904223u) >> 24);
        }
        for (int y = 0; y < size.height; ++y) {
            std::memcpy(rows.data() + size_t(y) * pitch,
                        pixels.data() + size_t(y) * size_t(size.width) * 3, size_t(size.width) * 3);
        }
        const Written ours = WriteWith(dir / "ours.jpg", size.allowance, [&](OutputStream& stream) {
            return WriteJpegRows(rows.data(), pitch, size.width, size.height, stream);
        });
        if (size.allowance >= 0) {
            // libjpeg's own words for a failed write, as the library's writer passes them on (its
            // writer is not run here: it leaks its row buffer when a write fails).
            EXPECT_FALSE(ours.written);
            EXPECT_EQ(ours.reason, "Output file write error --- out of disk space?");
            continue;
        }
        const Written theirs =
            WriteWith(dir / "theirs.jpg", size.allowance, [&](OutputStream& stream) {
                Bitmap bitmap(FreeImage_ConvertFromRawBitsEx(
                    FALSE, rows.data(), FIT_BITMAP, size.width, size.height, int(pitch), 24,
                    FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE));
                FreeImageIO io = {nullptr, WriteToStream, nullptr, nullptr};
                return FreeImage_SaveToHandle(FIF_JPEG, bitmap.get(), &io, &stream, 0) != FALSE;
            });
        EXPECT_TRUE(ours.written);
        EXPECT_TRUE(theirs.written);
        EXPECT_EQ(ours.reason, theirs.reason);
        EXPECT_EQ(ours.bytes.size(), theirs.bytes.size());
        EXPECT_TRUE(ours.bytes == theirs.bytes);
    }
}

}  // namespace
}  // namespace kv::converter
