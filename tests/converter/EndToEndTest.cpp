#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "converter/BatchConverter.h"
#include "converter/ImageLibrary.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (g++ ships the runtime but not its header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Whole batches on files made here, outputs read back by ImageMagick and libtiff's tiffinfo.
namespace kv::converter {
namespace {

using test::Quoted;
using test::RunCommand;

using EndToEnd = test::BatchFixture;

TEST_F(EndToEnd, EveryDestinationFormatIs24BitColourOfTheRightSize) {
    const std::string source =
        Make("src/photo.png",
             "-size 64x48 plasma:fractal -alpha set -channel A -evaluate set 50% +channel");
    struct Case {
        const char* extension;
        const char* identified;
    };
    const Case cases[] = {
        {"bmp", "BMP3 32x24 8 srgb;"},
        {"jpg", "JPEG 32x24 8 srgb;"},
        {"png", "PNG 32x24 8 srgb;"},
        {"tif", "TIFF 32x24 8 srgb;"},
    };
    for (const Case& test : cases) {
        const std::string target = dir / "out/photo." + test.extension;
        EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out"),
                           std::string("/x:") + test.extension, "/m:r", "/r:0.5"}),
                  Line(source, target, "Success.\n"));
        EXPECT_EQ(Identify(target), test.identified) << test.extension;
    }
    const std::string tiff = RunCommand("tiffinfo " + Quoted(dir / "out/photo.tif"));
    for (const char* field :
         {"Image Width: 32 Image Length: 24", "Bits/Sample: 8", "Samples/Pixel: 3",
          "Compression Scheme: PackBits", "Photometric Interpretation: RGB color"}) {
        EXPECT_NE(tiff.find(field), std::string::npos) << field << "\n" << tiff;
    }
}

TEST_F(EndToEnd, MultiPageTiffGivesOneFilePerPage) {
    const std::string tiff =
        Make("src/doc.tif", "-size 20x10 xc:red xc:lime xc:blue -depth 8 -type TrueColor");
    const std::string out = dir / "out";
    std::string expected;
    for (int page = 0; page < 3; ++page) {
        const std::string target = out + "/p_doc0" + std::to_string(page) + ".png";
        expected += "Converting page " + std::to_string(page) + " of " + tiff + " to " + target +
                    " ..." + "Success.\n";
    }
    EXPECT_EQ(Convert({"/s:" + tiff, "/d:" + out, "/x:png", "/pre:p_", "/m:hr", "/h:5"}), expected);
    EXPECT_EQ(Identify(out + "/p_doc02.png"), "PNG 10x5 8 srgb;");
    EXPECT_EQ(
        RunCommand("identify-im6.q16 -format '%[pixel:p{0,0}]' " + Quoted(out + "/p_doc01.png")),
        "srgb(0,255,0)");

    // One page: no page text in the name or the progress line.
    const std::string single = Make("src/single.tif", "-size 8x8 xc:red -depth 8 -type TrueColor");
    EXPECT_EQ(Convert({"/s:" + single, "/d:" + out, "/zp:10"}),
              Line(single, out + "/single.jpg", "Success.\n"));
    const std::string two =
        Make("src/two.tif", "-size 8x8 xc:red xc:blue -depth 8 -type TrueColor");
    EXPECT_NE(
        Convert({"/s:" + two, "/d:" + out, "/zp:10", "/suf:_x"}).find(out + "/two0000000001_x.jpg"),
        std::string::npos);
}

TEST_F(EndToEnd, ExistingDestinationsAndOverwrite) {
    const std::string source = Make("src/a.png", "-size 10x10 xc:red");
    const std::string out = dir / "out";
    const std::string target = out + "/a.jpg";
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + out}), Line(source, target, "Success.\n"));
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + out, "/m:a", "/w:3", "/h:3"}),
              Line(source, target, "File already exits.\n"));
    EXPECT_EQ(Identify(target), "JPEG 10x10 8 srgb;");
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + out, "/m:a", "/w:3", "/h:3", "/o"}),
              Line(source, target, "Success.\n"));
    EXPECT_EQ(Identify(target), "JPEG 3x3 8 srgb;");
}

TEST_F(EndToEnd, DirectoryWalk) {
    Make("src/a.png", "-size 10x10 xc:red");
    Make("src/sub/b.png", "-size 10x10 xc:blue");
    test::WriteFile(dir / "src/README", {'h', 'i'});
    test::WriteFile(dir / "src/notes.txt", {'h', 'i'});
    const std::string src = dir / "src";
    const std::string out = dir / "out";

    const std::string recursive = Convert({"/s:" + src, "/d:" + out, "/x:bmp"});
    EXPECT_NE(recursive.find("Enumerating directory " + src + "...\n"), std::string::npos);
    EXPECT_NE(recursive.find("Enumerating directory " + src + "/sub...\n"), std::string::npos);
    EXPECT_NE(recursive.find(Line(src + "/a.png", out + "/a.bmp", "Success.\n")),
              std::string::npos);
    EXPECT_NE(recursive.find(Line(src + "/sub/b.png", out + "/b.bmp", "Success.\n")),
              std::string::npos);
    EXPECT_EQ(std::count(recursive.begin(), recursive.end(), '\n'), 4) << recursive;

    EXPECT_EQ(Convert({"/s:" + src, "/d:" + out, "/x:png", "/nr"}),
              "Enumerating directory " + src + "...\n" +
                  Line(src + "/a.png", out + "/a.png", "Success.\n"));
    EXPECT_EQ(Convert({"/s:" + (dir / "src/README")}),
              "Unrecognizable file format of file " + (dir / "src/README") + ".\n");
    EXPECT_EQ(Convert({"/s:" + (dir / "nothing")}), "Can not find the file or directory.\n");
    std::filesystem::create_directories(dir / "empty");
    EXPECT_EQ(Convert({"/s:" + (dir / "empty")}),
              "Enumerating directory " + (dir / "empty") + "...\n");
}

// Output written inside the walked tree is never taken for a new source, so a prefix cannot
// make the walk feed on itself.
TEST_F(EndToEnd, DestinationInsideTheWalkedTree) {
    for (const std::string tree : {"top", "nested"}) {
        const std::string src = dir / tree;
        const std::string destination = tree == std::string("top") ? src : src + "/sub";
        std::filesystem::create_directories(destination);
        Make(tree + "/a.png", "-size 10x10 xc:red");
        Make(tree + "/z.png", "-size 10x10 xc:blue");
        const std::string output = Convert({"/s:" + src, "/d:" + destination, "/x:png", "/pre:x"});
        EXPECT_EQ(output.find("xxa"), std::string::npos) << output;
        EXPECT_EQ(output.find(destination + "/xa.png ..."),
                  output.rfind(destination + "/xa.png ..."))
            << output;
        EXPECT_TRUE(std::filesystem::exists(destination + "/xz.png"));
    }
}

TEST_F(EndToEnd, BadFilesFailAndTheBatchGoesOn) {
    Make("src/a_good.png", "-size 10x10 xc:red");
    const std::string png = Make("png-data.png", "-size 10x10 xc:red");
    std::filesystem::copy_file(png, dir / "src/b_lying.jpg");
    test::WriteFile(dir / "src/c_truncated.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0});
    test::WriteFile(dir / "src/d_garbage.tif", {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0});
    test::WriteFile(dir / "src/e_empty.bmp", {});
    // An icon whose bitmap header claims 64544 bits a pixel: the library's icon reader sizes its
    // read of the pixels by that and writes past the picture it allocated.
    std::vector<unsigned char> icon = {
        0,  0, 1, 0, 1, 0,                                      // one icon
        8,  7, 0, 0, 1, 0, 32, 0, 0,  1, 0, 0, 22, 0, 0,    0,  // entry
        40, 0, 0, 0, 8, 0, 0,  0, 14, 0, 0, 0, 1,  0, 0x20, 0xFC};
    icon.resize(icon.size() + 24 + 300, 0x55);
    test::WriteFile(dir / "src/f_overrun.ico", icon);
    // A PCX of three 8-bit planes 300 pixels wide whose lines claim 9 bytes a plane: the library's
    // PCX reader reads 300 bytes of each plane from a line of 27.
    std::vector<unsigned char> pcx(128 + 27 * 4, 0x11);
    std::fill(pcx.begin(), pcx.begin() + 128, 0);
    for (const auto& [offset, byte] :
         {std::pair{0, 10}, {1, 5}, {2, 0}, {3, 8}, {8, 43}, {9, 1}, {10, 3}, {65, 3}, {66, 9}}) {
        pcx[size_t(offset)] = static_cast<unsigned char>(byte);
    }
    test::WriteFile(dir / "src/g_overrun.pcx", pcx);
    Make("src/h_good.pcx", "-size 301x3 xc:red");
    // A Photoshop file, 4x1 RGB, whose first run-length row repeats a byte 17 times and then 17
    // times more: the library's PSD reader clips the first run to the row, then copies a negative
    // length for the second.
    std::vector<unsigned char> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                      3,   0,   0,   0,   1, 0, 0, 0, 4, 0, 8, 0, 3};
    psd.insert(psd.end(), 3 * 4 + 2, 0);  // no colour-mode data, resources or layers; run-length
    psd.back() = 1;
    for (int row = 0; row < 3; ++row) psd.insert(psd.end(), {0, 4});
    for (int row = 0; row < 3; ++row) psd.insert(psd.end(), {0xF0, 0x11, 0xF0, 0x22});
    test::WriteFile(dir / "src/i_overrun.psd", psd);
    Make("src/j_good.psd", "-size 301x3 gradient:red-blue -compress RLE");
    const std::string src = dir / "src";
    const std::string out = dir / "out";
    const std::string output = Convert({"/s:" + src, "/d:" + out, "/x:png", "/nr"});
    // Standard output has the program's own lines only; the codec's reason is on standard error,
    // one line a page (a file with no bytes, or one refused before decoding, gives none).
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case failures[] = {
        {"b_lying.jpg", "Not a JPEG file: starts with 0x89 0x50"},
        {"c_truncated.png", "Read error: invalid or corrupted PNG file"},
        {"e_empty.bmp", nullptr},
        {"f_overrun.ico", nullptr},
        {"g_overrun.pcx", nullptr},
        {"i_overrun.psd", nullptr},
    };
    std::string expectedErrors;
    for (const Case& failure : failures) {
        const std::string name = failure.name;
        EXPECT_NE(
            output.find(Line(src + "/" + name, out + "/" + name.substr(0, name.find('.')) + ".png",
                             "Failed to load.\n")),
            std::string::npos)
            << output;
        if (failure.reason)
            expectedErrors += "pixoran: " + src + "/" + name + ": " + failure.reason + "\n";
    }
    EXPECT_EQ(errors, expectedErrors);
    for (const std::string good : {"a_good.png", "h_good.pcx", "j_good.psd"}) {
        const std::string name = good.substr(0, good.find('.'));
        EXPECT_NE(output.find(Line(src + "/" + good, out + "/" + name + ".png", "Success.\n")),
                  std::string::npos)
            << output;
    }
    EXPECT_EQ(output.find("d_garbage"), std::string::npos) << output;  // page count -1: nothing
}

TEST_F(EndToEnd, SizeAndSaveFailures) {
    const std::string source = Make("src/a.png", "-size 50x20 xc:red");
    const std::string missing = dir / "missing";
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + missing}),
              Line(source, missing + "/a.jpg", "Failed to save to " + missing + "/a.jpg.\n"));
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out"), "/m:r", "/r:0.01"}),
              Line(source, dir / "out/a.jpg", "Failed to resize.\n"));
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out"), "/m:hr", "/h:16000"}),
              Line(source, dir / "out/a.jpg",
                   "Destination image size is 40000*16000, which is too large.\n"));
}

#if defined(__SANITIZE_ADDRESS__)
std::atomic<size_t> largestAllocation{0};
void RecordAllocation(const volatile void*, size_t size) {
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void IgnoreFree(const volatile void*) {}

// The limit is checked before the destination buffer is asked for: nothing near the 400 MB of a
// 10001 x 10000 image is allocated.
TEST_F(EndToEnd, TooLargeAllocatesNothing) {
    static const int installed =
        __sanitizer_install_malloc_and_free_hooks(RecordAllocation, IgnoreFree);
    ASSERT_NE(installed, 0);
    const std::string source = Make("src/a.png", "-size 3x3 xc:red");
    largestAllocation = 0;
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out"), "/m:a", "/w:10001", "/h:10000"}),
              Line(source, dir / "out/a.jpg",
                   "Destination image size is 10001*10000, which is too large.\n"));
    EXPECT_LT(largestAllocation.load(), size_t{1} << 20);
    // The hook does see the destination buffer (3 bytes a pixel) of a size within the limit.
    EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "missing"), "/m:a", "/w:1000", "/h:1000"}),
              Line(source, dir / "missing/a.jpg",
                   "Failed to save to " + (dir / "missing/a.jpg") + ".\n"));
    EXPECT_GE(largestAllocation.load(), size_t{3000000});
}
#endif

#if defined(__SANITIZE_ADDRESS__)
std::atomic<size_t> peakHeap{0};
void RecordPeak(const volatile void*, size_t) {
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t seen = peakHeap.load();
    while (now > seen && !peakHeap.compare_exchange_weak(seen, now)) {
    }
}

// A page is held once, as the library decoded it: rows are converted to 32-bit words a block at
// a time, a destination is held at 3 bytes a pixel, and a 24-bit page of unchanged size is
// written from its own rows.
TEST_F(EndToEnd, APageIsNeverCopiedWhole) {
    static const int installed = __sanitizer_install_malloc_and_free_hooks(RecordPeak, IgnoreFree);
    ASSERT_NE(installed, 0);
    struct Case {
        const char* name;
        const char* recipe;
        int decodedBytes;  // a pixel, as the library holds the page
        const char* switches;
        double targetBytes;  // a source pixel, held besides the decoded page
    };
    const Case cases[] = {
        {"grey.png", "-colorspace gray -depth 8", 1, "/m:n", 3},
        {"grey.png", "-colorspace gray -depth 8", 1, "/m:r /r:0.5", 0.75},
        {"palette.png", "-colors 100 -type palette", 1, "/m:n", 3},
        {"colour.png", "-depth 8 -type TrueColor", 3, "/m:n", 0},
        {"colour.png", "-depth 8 -type TrueColor", 3, "/m:r /r:0.5", 0.75},
        {"alpha.png", "-depth 8 -alpha set -channel A -evaluate set 50% +channel", 4, "/m:n", 3},
        {"deep.png", "-depth 16", 6, "/m:r /r:0.5", 0.75},
        // Turned as it is reduced, or as it is copied: the page is not turned whole first.
        {"turned.png", "-depth 8 -type TrueColor", 3, "/m:r /r:0.5", 0.75},
        {"turned.png", "-depth 8 -type TrueColor", 3, "/m:n", 3},
    };
    constexpr int64_t kPixels = 2000 * 1000;
    constexpr int64_t kCodecSlack = 1 << 20;  // the codecs' own line and compression buffers
    for (const Case& test : cases) {
        const std::string source =
            Make(std::string("src/") + test.name,
                 std::string("-size 2000x1000 gradient:red-blue ") + test.recipe);
        if (std::string(test.name) == "turned.png") {
            RunCommand("exiftool -q -overwrite_original -n -Orientation=6 " + Quoted(source));
        }
        std::vector<std::string> switches = {"/s:" + source, "/d:" + (dir / "out"), "/x:png", "/o"};
        std::istringstream words(test.switches);
        for (std::string word; words >> word;) switches.push_back(word);
        const size_t before = __sanitizer_get_current_allocated_bytes();
        peakHeap = before;
        EXPECT_NE(Convert(switches, 1).find("Success."), std::string::npos) << test.name;
        const auto extra = int64_t(peakHeap.load() - before);
        EXPECT_LE(extra, int64_t(kPixels * (test.decodedBytes + test.targetBytes)) + kCodecSlack)
            << test.name << " " << test.switches;
    }
}
#endif

// The libraries never write to the terminal: libtiff's warnings and its unknown tags (dozens a
// page on files ImageMagick writes) are dropped, and a real error is the page's one line on
// standard error.
TEST_F(EndToEnd, TheLibrariesSpeakOnlyThroughAFailedPagesLine) {
    const std::string pages = Make("src/pages.tif", "-size 64x64 xc:red xc:lime xc:blue");
    // One 4 x 4 grey strip whose offset (5000) lies past the end of the file.
    std::vector<unsigned char> noStrip = {'I', 'I', 42, 0, 8, 0, 0, 0, 9, 0};
    const unsigned entries[][4] = {{256, 3, 1, 4}, {257, 3, 1, 4}, {258, 3, 1, 8},
                                   {259, 3, 1, 1}, {262, 3, 1, 1}, {273, 4, 1, 5000},
                                   {277, 3, 1, 1}, {278, 3, 1, 4}, {279, 4, 1, 16}};
    for (const auto& entry : entries) {
        for (unsigned field : {entry[0], entry[1]}) {
            noStrip.insert(noStrip.end(), {uint8_t(field), uint8_t(field >> 8)});
        }
        for (int shift = 0; shift < 64; shift += 8) {
            noStrip.push_back(uint8_t((shift < 32 ? entry[2] : entry[3]) >> (shift % 32)));
        }
    }
    noStrip.insert(noStrip.end(), 4, 0);
    test::WriteFile(dir / "src/no_strip.tif", noStrip);
    const std::string src = dir / "src";
    const std::string out = dir / "out";
    const std::string errorFile = dir / "stderr.txt";
    const std::string output =
        RunCommand("{ " + std::string(PIXORAN_PATH) + " /s:" + Quoted(src) + " /d:" + Quoted(out) +
                   " /x:png /nr 2>" + Quoted(errorFile) + "; }");
    for (int page = 0; page < 3; ++page) {
        const std::string name = "/pages0" + std::to_string(page) + ".png";
        EXPECT_NE(output.find("Converting page " + std::to_string(page) + " of " + pages + " to " +
                              out + name + " ...Success.\n"),
                  std::string::npos)
            << output;
    }
    EXPECT_NE(output.find(Line(src + "/no_strip.tif", out + "/no_strip.png", "Failed to load.\n")),
              std::string::npos)
        << output;
    EXPECT_FALSE(std::filesystem::exists(out + "/no_strip.png"));
    // Standard error holds the one failure's reason, and nothing from the pages that converted.
    EXPECT_EQ(RunCommand("cat " + Quoted(errorFile)),
              "pixoran: " + src +
                  "/no_strip.tif: TIFFReadEncodedStrip: Read error at scanline "
                  "4294967295; got 0 bytes, expected 16\n");
}

// Deep and floating-point pages come out as ImageMagick (and, for TIFF, libtiff's tiff2rgba) read
// them: the same mean colour, and no pixel far from theirs. Float colour and grey are taken
// linearly and clamped; LogLuv light is encoded as libtiff encodes it.
TEST_F(EndToEnd, DeepAndFloatColoursAgreeWithOtherReaders) {
    const std::string plasma = "-size 60x40 plasma:fractal ";
    const std::string floats = plasma + "-depth 32 -define quantum:format=floating-point ";
    Make("src/float.tif", floats);
    Make("src/greyfloat.tif", floats + "-colorspace gray");
    RunCommand("tiffcp -c sgilog " + Quoted(dir / "src/float.tif") + " " +
               Quoted(dir / "src/logluv.tif"));
    Make("src/deep.png", plasma + "-depth 16");
    Make("src/deep.tif", plasma + "-colorspace gray -depth 16");
    const std::string mean =
        " -alpha off -format '%[fx:mean.r*255] %[fx:mean.g*255] "
        "%[fx:mean.b*255]' info:";
    for (const char* name : {"float", "greyfloat", "logluv", "deep"}) {
        for (const char* extension : {".tif", ".png"}) {
            const std::string source = dir / "src/" + name + extension;
            if (!std::filesystem::exists(source)) continue;
            const std::string target = dir / "out/" + name + extension + ".png";
            ASSERT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out"), "/x:png", "/m:n",
                               "/suf:" + std::string(extension)}),
                      Line(source, target, "Success.\n"));
            std::istringstream ours(RunCommand("convert-im6.q16 " + Quoted(target) + mean));
            std::istringstream theirs(
                RunCommand("convert-im6.q16 " + Quoted(source) + " -depth 8" + mean));
            for (int channel = 0; channel < 3; ++channel) {
                double a = -1, b = -2;
                ours >> a;
                theirs >> b;
                EXPECT_NEAR(a, b, 1.0) << source << " channel " << channel;
            }
            // Specks would leave the means close but not the pixels.
            const std::string worst =
                RunCommand("{ compare-im6.q16 -metric PAE " + Quoted(target) + " \\( " +
                           Quoted(source) + " -alpha off -depth 8 \\) null: 2>&1; }");
            EXPECT_LE(std::stod(worst), 2 * 257.0) << source << ": " << worst;
        }
    }
}

TEST_F(EndToEnd, WithoutDestinationFilesGoToTheWorkingDirectory) {
    const std::string source = Make("src/sub/a.png", "-size 4x4 xc:red");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir / "out");
    const std::string output = Convert({"/s:" + source});
    std::filesystem::current_path(previous);
    EXPECT_EQ(output, Line(source, "a.jpg", "Success.\n"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/a.jpg"));
}

TEST_F(EndToEnd, ProgramExitsWithZero) {
    const std::string source = Make("src/a.png", "-size 4x4 xc:red");
    struct Case {
        std::string arguments;
        std::string firstLine;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"/q:1", "Wrong argument: q:1"},
        {"/s:" + Quoted(dir / "nothing"), "Can not find the file or directory."},
        {"/s:" + Quoted(source) + " /d:" + Quoted(dir / "missing"), "Converting "},
        {"/s:" + Quoted(source) + " /d:" + Quoted(dir / "out"), "Converting "},
    };
    for (const Case& test : cases) {
        int status = -1;
        const std::string output =
            RunCommand(std::string(PIXORAN_PATH) + " " + test.arguments, &status);
        EXPECT_EQ(status, 0) << test.arguments;
        EXPECT_EQ(output.rfind(test.firstLine, 0), 0u) << output;
    }
    EXPECT_EQ(Identify(dir / "out/a.jpg"), "JPEG 4x4 8 srgb;");
}

}  // namespace
}  // namespace kv::converter
