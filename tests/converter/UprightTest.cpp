#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BatchFixture.h"

// Photos stand as their orientation tag says: checked against ImageMagick's -auto-orient, on a
// small picture that no turn or mirror leaves unchanged.
namespace kv::converter {
namespace {

using test::Quoted;
using test::RunCommand;

class Upright : public test::BatchFixture {
protected:
    // Odd sizes, so that reversed blocks differ from forward ones (13 x 7); two lone points.
    std::string MakeFixture(const std::string& name, const std::string& size) {
        return Make(name, "-size " + size + " gradient:red-blue \\( -size " + size +
                              " gradient:lime-black \\) -compose plus -composite -fill white "
                              "-draw 'point 1,1' -draw 'point 10,5' -alpha off -depth 8 "
                              "-type TrueColor -quality 100");
    }

    static std::string Differing(const std::string& a, const std::string& b) {
        return RunCommand("{ compare-im6.q16 -metric AE " + Quoted(a) + " " + Quoted(b) +
                          " null: 2>&1; }");
    }
};

// How each format carries the tag, written by a program nobody here wrote.
struct Format {
    const char* name;
    const char* extension;
    std::string (*tag)(const std::string& path, int orientation);
    const char* stem;
    const char* size = "13x7";
};

std::string TagByExiftool(const std::string& path, int orientation) {
    return "exiftool -q -overwrite_original -n -Orientation=" + std::to_string(orientation) + " " +
           Quoted(path);
}

std::string TagByTiffset(const std::string& path, int orientation) {
    return "tiffset -s 274 " + std::to_string(orientation) + " " + Quoted(path);
}

const char* const kOrientationNames[] = {"",           "TopLeft", "TopRight", "BottomRight",
                                         "BottomLeft", "LeftTop", "RightTop", "RightBottom",
                                         "LeftBottom"};

// Every orientation, in every carrier, both ways of sizing (a reduction, and a width reduced
// with a height enlarged): the size and every pixel of ImageMagick's -auto-orient of the same
// decoded pixels, reduced by this program. A YCbCr TIFF is read by libtiff's RGBA interface,
// which carries out part of the turn itself. The wide JPEG is reduced to more stored rows and
// columns than a transposition takes at a time, with some left over.
TEST_F(Upright, EveryOrientationAsAutoOrientGivesIt) {
    const Format formats[] = {
        {"JPEG APP1", ".jpg", TagByExiftool, "plain"},
        {"wide JPEG APP1", ".jpg", TagByExiftool, "wide", "301x53"},
        {"PNG eXIf", ".png", TagByExiftool, "plain"},
        {"WebP EXIF", ".webp", TagByExiftool, "plain"},
        {"TIFF", ".tif", TagByTiffset, "plain"},
        {"YCbCr TIFF", ".tif", TagByTiffset, "ycbcr"},
    };
    const std::vector<std::string> sizings[] = {{"/m:r", "/r:0.5"}, {"/m:a", "/w:5", "/h:9"}};
    const std::string out = dir / "out";
    for (const Format& format : formats) {
        const std::string kind = format.stem;
        std::string plain = MakeFixture("src/" + kind + format.extension, format.size);
        if (kind == "ycbcr") {
            RunCommand("tiffcp -c jpeg:100 " + Quoted(plain) + " " +
                       Quoted(dir / "src/ycbcr_j.tif"));
            plain = dir / "src/ycbcr_j.tif";
        }
        // The pixels as this program decodes them (JPEG decoders differ by a level here and there).
        const std::string decoding =
            Convert({"/s:" + plain, "/d:" + out, "/x:png", "/m:n", "/pre:decoded_", "/o"});
        ASSERT_NE(decoding.find("Success."), std::string::npos) << decoding << errors;
        const std::string base = std::filesystem::path(plain).stem().string();
        const std::string decoded = out + "/decoded_" + base + ".png";
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const std::string tagged =
                dir / ("src/" + base + "_o" + std::to_string(orientation) + format.extension);
            std::filesystem::copy_file(plain, tagged);
            RunCommand(format.tag(tagged, orientation));
            const std::string reference = dir / ("ref_" + std::to_string(orientation) + ".tif");
            RunCommand("convert-im6.q16 " + Quoted(decoded) + " -orient " +
                       kOrientationNames[orientation] + " " + Quoted(dir / "marked.tif") +
                       " && convert-im6.q16 " + Quoted(dir / "marked.tif") +
                       " -auto-orient +repage " + Quoted(reference));
            for (const auto& sizing : sizings) {
                std::vector<std::string> ours = {"/s:" + tagged, "/d:" + out, "/x:png", "/o",
                                                 "/pre:ours_"};
                std::vector<std::string> theirs = {"/s:" + reference, "/d:" + out, "/x:png", "/o",
                                                   "/pre:theirs_"};
                ours.insert(ours.end(), sizing.begin(), sizing.end());
                theirs.insert(theirs.end(), sizing.begin(), sizing.end());
                const std::string where = std::string(format.name) + " orientation " +
                                          std::to_string(orientation) + " " + sizing[0];
                ASSERT_NE(Convert(ours).find("Success."), std::string::npos) << where;
                ASSERT_NE(Convert(theirs).find("Success."), std::string::npos) << where;
                const std::string stem = std::filesystem::path(tagged).stem().string();
                EXPECT_EQ(Differing(out + "/ours_" + stem + ".png",
                                    out + "/theirs_ref_" + std::to_string(orientation) + ".png"),
                          "0")
                    << where;
                EXPECT_EQ(errors, "") << where;
            }
        }
    }
}

// The resize modes work on the upright size: a landscape picture tagged 6 at width 150 keeping
// the ratio is a portrait one, and unresized it is saved turned.
TEST_F(Upright, SizesAreThoseOfTheUprightPicture) {
    const std::string photo = Make("src/photo.jpg", "-size 400x300 plasma:fractal");
    RunCommand(TagByExiftool(photo, 6));
    const std::string out = dir / "out";
    struct Case {
        std::vector<std::string> sizing;
        const char* identified;
    };
    const Case cases[] = {
        {{"/m:wr", "/w:150"}, "PNG 150x200 8 srgb;"},
        {{"/m:hr", "/h:100"}, "PNG 75x100 8 srgb;"},
        {{"/m:r", "/r:0.5"}, "PNG 150x200 8 srgb;"},
        {{"/m:n"}, "PNG 300x400 8 srgb;"},
    };
    for (const Case& test : cases) {
        std::vector<std::string> switches = {"/s:" + photo, "/d:" + out, "/x:png", "/o"};
        switches.insert(switches.end(), test.sizing.begin(), test.sizing.end());
        EXPECT_EQ(Convert(switches), Line(photo, out + "/photo.png", "Success.\n"));
        EXPECT_EQ(Identify(out + "/photo.png"), test.identified) << test.sizing[0];
    }
}

// A JPEG with an APP1 segment holding `exif` (after "Exif\0\0").
void PutJpegExif(const std::string& plain, const std::string& exif, const std::string& path) {
    std::ifstream in(plain, std::ios::binary);
    const std::string jpeg(std::istreambuf_iterator<char>(in), {});
    std::ofstream(path, std::ios::binary)
        << test::WithJpegSegment(jpeg, 1, std::string("Exif") + '\0' + '\0' + exif);
}

// A WebP with an EXIF chunk holding `exif`, put there by webpmux.
void PutWebpExif(const std::string& plain, const std::string& exif, const std::string& path) {
    const std::string block = path + ".exif";
    std::ofstream(block, std::ios::binary) << exif;
    RunCommand("webpmux -set exif " + Quoted(block) + " " + Quoted(plain) + " -o " + Quoted(path) +
               " >/dev/null");
}

// The same with "Exif\0\0" in front of the block, as some writers put it; the library then
// reads the block with its own EXIF reader.
void PutWebpMarkedExif(const std::string& plain, const std::string& exif, const std::string& path) {
    PutWebpExif(plain, std::string("Exif") + '\0' + '\0' + exif, path);
}

// Broken EXIF blocks turn nothing and stop nothing, in a JPEG's APP1 segment and in a WebP's EXIF
// chunk: the page converts as if it had no tag, and the library (whose own EXIF reader ran off
// such blocks) neither crashes nor fails the page.
TEST_F(Upright, BrokenExifTurnsNothing) {
    using Bytes = std::vector<uint8_t>;
    // Little-endian: header, one directory at 8 with one entry (tag, type, count, value), next 0.
    auto block = [](uint16_t tag, uint16_t type, uint32_t count, uint32_t value,
                    uint32_t directory = 8) {
        Bytes bytes = {'I', 'I', 42, 0};
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(directory >> shift));
        bytes.insert(bytes.end(),
                     {1, 0, uint8_t(tag), uint8_t(tag >> 8), uint8_t(type), uint8_t(type >> 8)});
        for (uint32_t field : {count, value}) {
            for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(field >> shift));
        }
        bytes.insert(bytes.end(), 4, 0);
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes exif;
    };
    const Case cases[] = {
        {"directory outside the segment", block(0x0112, 3, 1, 6, 60000)},
        {"orientation as LONG", block(0x0112, 4, 1, 6)},
        {"orientation as two SHORTs", block(0x0112, 3, 2, 6)},
        {"orientation as ASCII", block(0x0112, 2, 1, 6)},
        {"orientation 9", block(0x0112, 3, 1, 9)},
        {"orientation 0", block(0x0112, 3, 1, 0)},
        {"EXIF directory outside the segment", block(0x8769, 4, 1, 0x7FFFFFF0)},
        {"EXIF directory pointing at itself", block(0x8769, 4, 1, 8)},
        {"GPS directory outside the segment", block(0x8825, 4, 1, 0xFFFFFFFF)},
        {"value outside the segment", block(0x010F, 2, 100000, 500)},
        {"count that overflows", block(0x010F, 3, 0x80000001, 8)},
        {"cut after the header", Bytes{'I', 'I', 42, 0, 8, 0}},
        // 26704 entries claimed in a 34-byte block, one of them an EXIF directory at the start
        // again: the library's own EXIF reader ran off its buffer on this one (found by fuzzing).
        {"entries far past the segment",
         Bytes{'I',  'I', 42,  0,   8,   0,   0,   0,   0x50, 0x68, 'o', 't', 'o', 'm', 'e', 't',
               'r',  'i', 'c', 'I', 'n', 't', 'e', 'r', 'p',  'r',  'e', 't', 'a', 1,   0,   0x69,
               0x87, 4,   0,   1,   0,   0,   0,   8,   0,    0,    0,   0,   0,   0,   0}},
    };
    // Each carrier: how the block is put into a copy of the plain picture.
    struct Carrier {
        const char* extension;
        void (*put)(const std::string& plain, const std::string& exif, const std::string& path);
    };
    const Carrier carriers[] = {
        {".jpg", PutJpegExif}, {".webp", PutWebpExif}, {".webp", PutWebpMarkedExif}};
    const std::string out = dir / "out";
    for (const Carrier& carrier : carriers) {
        const std::string plain =
            Make(std::string("src/plain") + carrier.extension, "-size 40x30 plasma:fractal");
        ASSERT_EQ(Convert({"/s:" + plain, "/d:" + out, "/x:png", "/m:r", "/r:0.5", "/o"}),
                  Line(plain, out + "/plain.png", "Success.\n"));
        for (const Case& test : cases) {
            const std::string source = dir / (std::string("src/broken") + carrier.extension);
            std::filesystem::remove(source);
            carrier.put(plain, std::string(test.exif.begin(), test.exif.end()), source);
            ASSERT_TRUE(std::filesystem::exists(source)) << test.name << carrier.extension;
            EXPECT_EQ(Convert({"/s:" + source, "/d:" + out, "/x:png", "/m:r", "/r:0.5", "/o"}),
                      Line(source, out + "/broken.png", "Success.\n"))
                << test.name << carrier.extension;
            EXPECT_EQ(Differing(out + "/broken.png", out + "/plain.png"), "0")
                << test.name << carrier.extension;
        }
    }
}

}  // namespace
}  // namespace kv::converter
