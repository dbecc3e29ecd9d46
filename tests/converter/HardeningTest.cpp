#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BatchFixture.h"
#include "converter/FileSystem.h"

// What users and hosts really pass: full disks, hostile headers, FIFOs, link loops, pixel types
// beyond 8 bits, and the same batch on one thread and on several.
namespace kv::converter {
namespace {

using test::Quoted;
using test::RunCommand;
namespace fs = std::filesystem;

// Every file of a folder (not below it) with its bytes.
std::map<std::string, std::string> ReadFolder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The same with a checksum in place of the bytes, readable when a comparison fails.
std::map<std::string, std::string> Checksums(const std::string& folder) {
    std::map<std::string, std::string> sums;
    for (const auto& [name, bytes] : ReadFolder(folder)) {
        sums[name] =
            std::to_string(bytes.size()) + "/" + std::to_string(std::hash<std::string>()(bytes));
    }
    return sums;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

class Hardening : public test::BatchFixture {
protected:
    // Converts src (not recursively) into `out` while writes beyond `allowance` bytes fail (a
    // negative allowance: a real full disk), for every destination format with and without /o.
    // Afterwards `out` holds exactly the complete files, every source is unchanged, and the
    // destination that existed before a failed overwrite still holds its old bytes.
    void ExpectFullDiskLosesNothing(const std::string& out, int64_t allowance) {
        Make("src/a_small.png", "-size 4x4 xc:red");
        Make("src/b_large.png", "-size 400x400 plasma:fractal -attenuate 0.5 +noise Gaussian");
        const auto sources = Checksums(dir / "src");
        for (const std::string extension : {"bmp", "jpg", "png", "tif"}) {
            for (const bool overwrite : {false, true}) {
                SCOPED_TRACE(extension + (overwrite ? " /o" : ""));
                for (const auto& file : fs::directory_iterator(out)) fs::remove(file);
                const std::string small = out + "/a_small." + extension;
                const std::string large = out + "/b_large." + extension;
                if (overwrite) Make(large.substr(dir.Path().size() + 1), "-size 2x2 xc:blue");
                const auto before = Checksums(out);
                std::vector<std::string> switches = {"/s:" + (dir / "src"), "/d:" + out,
                                                     "/x:" + extension, "/nr"};
                if (overwrite) switches.push_back("/o");
                if (allowance >= 0) LimitWritesForTesting(allowance);
                const std::string output = Convert(switches);
                LimitWritesForTesting(-1);

                EXPECT_NE(output.find(Line(dir / "src/a_small.png", small, "Success.\n")),
                          std::string::npos)
                    << output;
                // Writers that notice the failure add their reason to the line.
                EXPECT_NE(
                    output.find(Line(dir / "src/b_large.png", large, "Failed to save to " + large)),
                    std::string::npos)
                    << output;
                auto after = Checksums(out);
                EXPECT_NE(Identify(small).find(" 4x4 8 srgb;"), std::string::npos);
                after.erase(fs::path(small).filename().string());
                EXPECT_EQ(after, before);  // the old destination, and nothing else (no leftovers)
                EXPECT_EQ(Checksums(dir / "src"), sources);
            }
        }
    }
};

TEST_F(Hardening, FullDiskThroughTheWriteSeam) {
    ExpectFullDiskLosesNothing(dir / "out", 4096);
}

#ifndef _WIN32
// A real full file system: a small tmpfs, when the tests run as root.
TEST_F(Hardening, FullDiskOnATmpfs) {
    const std::string mountPoint = dir / "full";
    fs::create_directories(mountPoint);
    if (geteuid() != 0 || mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "needs root to mount a tmpfs";
    }
    ExpectFullDiskLosesNothing(mountPoint, -1);
    umount(mountPoint.c_str());
}
#endif

// A TIFF replaced in place by a save that fails stays the file it was.
TEST_F(Hardening, FailedInPlaceSaveKeepsTheSource) {
    const std::string tiff = Make("src/c.tif", "-size 200x200 plasma:fractal -depth 8");
    const auto before = Checksums(dir / "src");
    LimitWritesForTesting(4096);
    const std::string output = Convert({"/s:" + tiff, "/d:" + (dir / "src"), "/x:tif", "/o"});
    LimitWritesForTesting(-1);
    EXPECT_EQ(output, Line(tiff, tiff, "Failed to save to " + tiff + ".\n"));
    EXPECT_EQ(errors, "pixoran: " + tiff + ": Error writing TIFF header\n");
    EXPECT_EQ(Checksums(dir / "src"), before);
    // Converting a file onto itself is allowed and works.
    EXPECT_EQ(Convert({"/s:" + tiff, "/d:" + (dir / "src"), "/x:tif", "/o"}),
              Line(tiff, tiff, "Success.\n"));
    EXPECT_NE(Identify(tiff).find("TIFF 200x200 8 srgb;"), std::string::npos);
}

// s/m.tif has two pages; page 1 is named s/m01.tif, which is also a source of the same run. It
// is never replaced before it has been read: listed after m.tif, it is treated as existing;
// listed before, it has been converted already and page 1 replaces it.
TEST_F(Hardening, DestinationNeverReplacesASourceStillToBeRead) {
    const std::string src = dir / "src";
    const char* const bases[] = {"m", "n", "p", "q", "r", "t"};
    for (const char* base : bases) {
        Make(std::string("src/") + base + "01.tif", "-size 6x6 xc:lime -depth 8");
        Make(std::string("src/") + base + ".tif", "-size 6x6 xc:red xc:blue -depth 8");
    }
    std::vector<DirectoryEntry> entries;
    ASSERT_TRUE(ListDirectory(src, entries));
    auto position = [&entries](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&name](const DirectoryEntry& e) { return e.name == name; }) -
               entries.begin();
    };
    const std::string output = Convert({"/s:" + src, "/d:" + src, "/x:tif", "/o", "/nr"});
    for (const std::string base : bases) {
        const std::string pageOne = src + "/" + base + "01.tif";
        const bool pageFirst = position(base + ".tif") < position(base + "01.tif");
        SCOPED_TRACE(base + (pageFirst ? ": pages first" : ": single page first"));
        const std::string pageLine = "Converting page 1 of " + src + "/" + base + ".tif to " +
                                     pageOne + " ..." +
                                     (pageFirst ? "File already exits.\n" : "Success.\n");
        EXPECT_NE(output.find(pageLine), std::string::npos) << output;
        EXPECT_NE(output.find(Line(pageOne, pageOne, "Success.\n")), std::string::npos);
        EXPECT_EQ(RunCommand("identify-im6.q16 -format '%[pixel:p{0,0}]' " + Quoted(pageOne)),
                  pageFirst ? "srgb(0,255,0)" : "srgb(0,0,255)");
    }
}

// Tiny files whose headers ask for gigabytes are refused from the header.
TEST_F(Hardening, HugeHeadersFailToLoad) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        // BMP: 30000 x 30000, 24 bits, no pixel data.
        {"huge.bmp", {'B',  'M',  54, 0, 0,    0,    0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0,
                      0x30, 0x75, 0,  0, 0x30, 0x75, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 0, 0,
                      0,    0,    0,  0, 0,    0,    0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0}},
        // GIF: screen and frame of 65535 x 65535.
        {"huge.gif", {'G', 'I', 'F', '8',  '9',  'a',  0xFF, 0xFF, 0xFF, 0xFF, 0,    0, 0, ',', 0,
                      0,   0,   0,   0xFF, 0xFF, 0xFF, 0xFF, 0,    2,    2,    0x44, 1, 0, ';'}},
        // TIFF: one directory saying 70000 x 70000, 8-bit grey, one strip.
        {"huge.tif", {'I',  'I', 42, 0, 8, 0, 0, 0, 6,    0,                         //
                      0x00, 1,   4,  0, 1, 0, 0, 0, 0x70, 0x11, 1, 0,                // width
                      0x01, 1,   4,  0, 1, 0, 0, 0, 0x70, 0x11, 1, 0,                // length
                      0x02, 1,   3,  0, 1, 0, 0, 0, 8,    0,    0, 0,                // bits
                      0x06, 1,   3,  0, 1, 0, 0, 0, 1,    0,    0, 0,                // grey
                      0x11, 1,   4,  0, 1, 0, 0, 0, 8,    0,    0, 0,                // strip at
                      0x17, 1,   4,  0, 1, 0, 0, 0, 1,    0,    0, 0, 0, 0, 0, 0}},  // strip size
    };
    for (const Case& test : cases) test::WriteFile(dir / test.name, test.bytes);
    // JPEG: a real one whose frame header is changed to 60000 x 60000.
    const std::string jpeg = Make("huge.jpg", "-size 8x8 xc:red");
    std::string bytes = ReadFolder(dir.Path())["huge.jpg"];
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, "\xEA\x60\xEA\x60");
    std::ofstream(jpeg, std::ios::binary) << bytes;

    for (const std::string name : {"huge.bmp", "huge.gif", "huge.tif", "huge.jpg"}) {
        const std::string source = dir / name;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Convert({"/s:" + source, "/d:" + (dir / "out")}),
                  Line(source, dir / "out/huge.jpg", "Failed to load.\n"));
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20)) << name;
    }
}

// Pixel types the 32-bit conversion has no path for: 16-bit grey keeps its high byte, float
// grey is scaled, float colour and LogLuv are tone-mapped.
TEST_F(Hardening, DeepAndFloatingPointSourcesConvert) {
    struct Case {
        const char* name;
        const char* recipe;
        const char* firstPixel;  // nullptr: any colour
    };
    const Case cases[] = {
        {"grey16.png", "-size 5x3 xc:#9C409C409C40 -type Grayscale -depth 16", "srgb(156,156,156)"},
        {"grey16.tif", "-size 5x3 xc:#9C409C409C40 -type Grayscale -depth 16", "srgb(156,156,156)"},
        {"greyf64.tif",
         "-size 5x3 gradient: -type Grayscale -define quantum:format=floating-point -depth 64",
         nullptr},
        {"rgbf32.tif", "-size 5x3 plasma:fractal -define quantum:format=floating-point -depth 32",
         nullptr},
    };
    for (const Case& test : cases) Make(test.name, test.recipe);
    RunCommand("tiffcp -c sgilog " + Quoted(dir / "rgbf32.tif") + " " + Quoted(dir / "logluv.tif"));
    ASSERT_NE(RunCommand("tiffinfo " + Quoted(dir / "logluv.tif")).find("SGILog"),
              std::string::npos);
    for (const std::string name :
         {"grey16.png", "grey16.tif", "greyf64.tif", "rgbf32.tif", "logluv.tif"}) {
        const std::string target = dir / ("out/" + name + ".png");
        EXPECT_EQ(Convert({"/s:" + (dir / name), "/d:" + (dir / "out"), "/x:png",
                           "/suf:." + name.substr(name.size() - 3)}),
                  Line(dir / name, target, "Success.\n"));
        EXPECT_EQ(Identify(target), "PNG 5x3 8 srgb;") << name;
    }
    for (const Case& test : cases) {
        if (!test.firstPixel) continue;
        const std::string target = dir / (std::string("out/") + test.name + ".png");
        EXPECT_EQ(RunCommand("identify-im6.q16 -format '%[pixel:p{0,0}]' " + Quoted(target)),
                  test.firstPixel)
            << test.name;
    }
}

// The pages of a TIFF are reached from one handle by their directory offsets, in either byte
// order, the same pages as the library's own paging gives.
TEST_F(Hardening, ManyPageTiffInEitherByteOrder) {
    for (const std::string endian : {"LSB", "MSB"}) {
        const std::string tiff =
            Make("pages-" + endian + ".tif", "-endian " + endian +
                                                 " -size 3x3 xc:red xc:lime xc:blue xc:white "
                                                 "xc:black -depth 8 -type TrueColor");
        const std::string output = Convert(
            {"/s:" + tiff, "/d:" + (dir / "out"), "/x:png", "/zp:1", "/m:a", "/w:2", "/h:1", "/o"});
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 5) << output;
        const char* const colours[] = {"srgb(255,0,0)", "srgb(0,255,0)", "srgb(0,0,255)",
                                       "srgb(255,255,255)", "srgb(0,0,0)"};
        for (int page = 0; page < 5; ++page) {
            const std::string target =
                dir / ("out/pages-" + endian + std::to_string(page) + ".png");
            EXPECT_EQ(
                RunCommand("identify-im6.q16 -format '%wx%h %[pixel:p{1,0}]' " + Quoted(target)),
                std::string("2x1 ") + colours[page])
                << endian << page;
        }
    }
}

// One thread and several give the same lines in the same order and the same files, byte for
// byte: subfolders, two sources with one destination name, a multi-page TIFF, a corrupt file,
// an unwritable destination, without and with /o, and again when everything exists.
TEST_F(Hardening, SeveralThreadsChangeNothingAUserSees) {
    Make("src/a.png", "-size 40x30 plasma:fractal -depth 8");
    Make("src/sub/a.png", "-size 30x40 xc:orange");
    Make("src/b.jpg", "-size 64x48 plasma:fractal -quality 90");
    Make("src/doc.tif", "-size 20x10 xc:red xc:lime xc:blue -depth 8 -type TrueColor");
    fs::create_directories(dir / "src/sub/deep");
    Make("src/sub/deep/c.gif", "-size 17x9 plasma:fractal");
    Make("src/sub/deep/doc00.png", "-size 8x8 xc:navy");
    test::WriteFile(dir / "src/corrupt.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
    test::WriteFile(dir / "src/notes.txt", {'h', 'i'});
    std::map<int, std::vector<std::string>> outputs;
    std::map<int, std::map<std::string, std::string>> files;
    std::map<int, std::map<std::string, std::string>> sums;
    for (const int threads : {1, 4}) {
        const std::string out = dir / ("out" + std::to_string(threads));
        fs::create_directories(out);
        fs::create_directories(out + "/b.png");  // a folder where a file should go: save fails
        for (const char* overwrite : {"", "/o", ""}) {
            std::vector<std::string> switches = {"/s:" + (dir / "src"), "/d:" + out, "/x:png",
                                                 "/m:r", "/r:0.5"};
            if (*overwrite) switches.push_back(overwrite);
            outputs[threads].push_back(Replaced(Convert(switches, threads), out, "OUT"));
        }
        files[threads] = ReadFolder(out);
        sums[threads] = Checksums(out);
    }
    EXPECT_EQ(outputs[1], outputs[4]);
    EXPECT_EQ(sums[1], sums[4]);
    EXPECT_TRUE(files[1] == files[4]);
    EXPECT_EQ(files[1].size(), 5u);  // a, c, doc00 (one of two), doc01, doc02
    const std::string& first = outputs[1][0];
    EXPECT_NE(first.find("to OUT/a.png ...File already exits.\n"), std::string::npos) << first;
    EXPECT_NE(first.find("to OUT/doc00.png ...File already exits.\n"), std::string::npos);
    EXPECT_NE(first.find("corrupt.png ...Failed to load"), std::string::npos) << first;
    EXPECT_NE(first.find("b.jpg to OUT/b.png ...Failed to save to OUT/b.png.\n"),
              std::string::npos);
}

#ifndef _WIN32
// FIFOs are never opened for reading (that would wait for a writer forever), and directories
// reached again through links are not entered again. Run as the program, under a time limit.
TEST_F(Hardening, FifosAndLinkLoopsDoNotStopTheBatch) {
    Make("src/a.png", "-size 4x4 xc:red");
    ASSERT_EQ(mkfifo((dir / "src/f.jpg").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "src/g.tif").c_str(), 0600), 0);
    fs::create_directory_symlink(".", dir / "src/l1");
    fs::create_directory_symlink(".", dir / "src/l2");
    fs::create_directory_symlink("..", dir / "src/sub/up");
    const std::string src = dir / "src";
    const std::string out = dir / "out";
    int status = -1;
    const std::string output = RunCommand(
        "timeout 60 " + std::string(PIXORAN_PATH) + " /s:" + Quoted(src) + " /d:" + Quoted(out),
        &status);
    EXPECT_EQ(status, 0) << output;
    const std::string expected[] = {
        "Enumerating directory " + src + "...\n",
        "Enumerating directory " + src + "/sub...\n",
        Line(src + "/a.png", out + "/a.jpg", "Success.\n"),
        Line(src + "/f.jpg", out + "/f.jpg", "Failed to load.\n"),
    };
    size_t length = 0;
    for (const std::string& line : expected) {
        EXPECT_EQ(output.find(line), output.rfind(line)) << line << output;
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
        length += line.size();
    }
    EXPECT_EQ(output.size(), length) << output;
    EXPECT_EQ(RunCommand("timeout 60 " + std::string(PIXORAN_PATH) +
                         " /s:" + Quoted(src + "/f.jpg") + " /d:" + Quoted(out) + " /o"),
              Line(src + "/f.jpg", out + "/f.jpg", "Failed to load.\n"));
}

// Each line is on standard output as soon as it is complete: a run that is stopped while it
// works on a long page has already shown the pages before it.
TEST_F(Hardening, ProgressIsShownWhileTheRunGoesOn) {
    const std::string tiff =
        Make("src/long.tif", "-size 4x4 xc:red -size 6000x6000 xc:blue -compress zip");
    const std::string log = dir / "log.txt";
    const std::string command = "PIXORAN_THREADS=1 " + std::string(PIXORAN_PATH) +
                                " /s:" + Quoted(tiff) + " /d:" + Quoted(dir / "out") +
                                " /m:r /r:0.9 >" + Quoted(log) + " & echo $!";
    const std::string pid = RunCommand(command);
    const std::string firstLine =
        "Converting page 0 of " + tiff + " to " + (dir / "out/long00.jpg") + " ...Success.\n";
    bool shownWhileRunning = false;
    for (int i = 0; i < 600 && !shownWhileRunning; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        int alive = -1;
        RunCommand("kill -0 " + pid, &alive);
        if (alive != 0) break;
        shownWhileRunning = text.rfind(firstLine, 0) == 0;
    }
    RunCommand("kill -9 " + pid);
    EXPECT_TRUE(shownWhileRunning);
}
#endif

}  // namespace
}  // namespace kv::converter
