#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "converter/Shard.h"

// A batch split into shards (PIXORAN_SHARD): each shard walks the whole tree and converts its own
// files only; together the shards write what one run writes.
namespace kv::converter {
namespace {

using ShardBatch = test::BatchFixture;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The source named by a progress line, empty for a line of the walk itself.
std::string SourceOf(const std::string& line) {
    const std::string converting = "Converting ";
    if (line.compare(0, converting.size(), converting) != 0) return {};
    size_t start = converting.size();
    if (line.compare(start, 5, "page ") == 0) start = line.find(" of ", start) + 4;
    return line.substr(start, line.find(" to ", start) - start);
}

std::map<std::string, std::string> FilesUnder(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(ShardBatch, ShardsTogetherWriteWhatOneRunWrites) {
    const std::string src = dir / "src";
    fs::create_directories(dir / "src/sub/deep");
    Make("src/a.png", "-size 30x20 plasma:fractal");
    Make("src/b.jpg", "-size 24x24 gradient:red-blue");
    Make("src/sub/c.png", "-size 16x40 xc:lime");
    Make("src/sub/d.jpg", "-size 20x20 plasma:fractal");
    Make("src/sub/deep/e.png", "-size 40x10 gradient:");
    Make("src/doc.tif", "-size 20x10 xc:red xc:lime xc:blue -depth 8 -type TrueColor");
    Make("src/sub/f.tif", "-size 8x8 xc:red xc:blue -depth 8 -type TrueColor");
    test::WriteFile(dir / "src/README", {'h', 'i'});
    test::WriteFile(dir / "src/sub/g_broken.png", {0x89, 'P', 'N', 'G'});
    const std::vector<std::string> options = {"/x:png", "/m:hr", "/h:8"};
    auto switches = [&](const std::string& out) {
        std::vector<std::string> all = {"/s:" + src, "/d:" + out};
        all.insert(all.end(), options.begin(), options.end());
        return all;
    };
    const std::string whole = dir / "whole";
    fs::create_directories(whole);
    const std::vector<std::string> wholeLines = Lines(Convert(switches(whole), 2));
    ASSERT_EQ(wholeLines.size(), 3u + 11u);  // three folders, six one-page files and five pages
    const std::map<std::string, std::string> wholeFiles = FilesUnder(whole);
    ASSERT_EQ(wholeFiles.size(), 10u);

    for (const uint32_t count : {2u, 3u, 5u}) {
        const std::string parts = dir / ("parts" + std::to_string(count));
        fs::create_directories(parts);
        std::map<std::string, int> converted;
        for (uint32_t index = 0; index < count; ++index) {
            const std::vector<std::string> lines =
                Lines(Replaced(Convert(switches(parts), 2, Shard{index, count}), parts, whole));
            // The whole run's lines, less those of other shards' files, in the same order.
            std::vector<std::string> expected;
            for (const std::string& line : wholeLines) {
                const std::string source = SourceOf(line);
                if (source.empty() || ShardOf(source.substr(src.size() + 1), count) == index) {
                    expected.push_back(line);
                }
            }
            EXPECT_EQ(lines, expected) << index << " of " << count;
            for (const std::string& line : lines) {
                if (!SourceOf(line).empty()) ++converted[line];
            }
        }
        // Every line of a file once, in one shard only; a TIFF's pages all in one.
        for (const std::string& line : wholeLines) {
            if (!SourceOf(line).empty()) {
                EXPECT_EQ(converted[line], 1) << line;
            }
        }
        EXPECT_EQ(FilesUnder(parts), wholeFiles) << count;
    }
}

TEST_F(ShardBatch, AMultiPageTiffStaysInOneShard) {
    const std::string tiff =
        Make("src/sub/doc.tif", "-size 20x10 xc:red xc:lime xc:blue -depth 8 -type TrueColor");
    const uint32_t own = ShardOf("sub/doc.tif", 4);
    for (uint32_t index = 0; index < 4; ++index) {
        const std::string lines = Convert(
            {"/s:" + (dir / "src"), "/d:" + (dir / "out"), "/x:png", "/o"}, 2, Shard{index, 4});
        for (int page = 0; page < 3; ++page) {
            const bool written = lines.find("Converting page " + std::to_string(page) + " of " +
                                            tiff) != std::string::npos;
            EXPECT_EQ(written, index == own) << index << " page " << page << "\n" << lines;
        }
    }
}

// A source that is one file has the shard of its name: one shard of n converts it, the others
// write nothing at all.
TEST_F(ShardBatch, ASingleFileIsConvertedByTheShardOfItsName) {
    const std::string source = Make("src/sub/photo.png", "-size 10x10 xc:red");
    const uint32_t own = ShardOf("photo.png", 3);
    for (uint32_t index = 0; index < 3; ++index) {
        const std::string target = dir / ("out/photo" + std::to_string(index) + ".jpg");
        const std::string lines =
            Convert({"/s:" + source, "/d:" + (dir / "out"), "/suf:" + std::to_string(index)}, 1,
                    Shard{index, 3});
        EXPECT_EQ(lines, index == own ? Line(source, target, "Success.\n") : "") << index;
        EXPECT_EQ(fs::exists(target), index == own) << index;
    }
    // What is not an image, or not there, is said by every shard.
    for (uint32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(Convert({"/s:" + (dir / "nothing")}, 1, Shard{index, 3}),
                  "Can not find the file or directory.\n");
    }
}

// A folder holding only other shards' files still shows the walk.
TEST_F(ShardBatch, TheWalkIsShownWhateverTheShard) {
    Make("src/sub/x.png", "-size 10x10 xc:red");
    const uint32_t other = (ShardOf("sub/x.png", 2) + 1) % 2;
    EXPECT_EQ(Convert({"/s:" + (dir / "src"), "/d:" + (dir / "out")}, 1, Shard{other, 2}),
              "Enumerating directory " + (dir / "src") + "...\nEnumerating directory " +
                  (dir / "src/sub") + "...\n");
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

}  // namespace
}  // namespace kv::converter
