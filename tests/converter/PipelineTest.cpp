/*
 * Each test has ImageMagick draw a small picture in a temporary directory, loads it through
 * SourceImage and checks the pixels in memory. Saved copies go back to ImageMagick, so writing is
 * judged by a second implementation and not by the loader under test. Failure cases expect false
 * from Load and Save.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "converter/ImageLibrary.h"
#include "converter/PixelImage.h"
#include "converter/SourceImage.h"

// Load and save through the image library, checked by ImageMagick where a file is written.
namespace kv::converter {
namespace {

using test::Quoted;
using test::RunCommand;

class Pipeline : public ::testing::Test {
protected:
    // The recipe goes into the shell command as it stands, so it must carry its own quotes; only
    // the path is quoted here.
    std::string Make(const std::string& name, const std::string& recipe) {
        const std::string path = dir / name;
        RunCommand("convert-im6.q16 " + recipe + " " + Quoted(path));
        return path;
    }
    static std::string Identify(const std::string& path, const std::string& format) {
        return RunCommand("identify-im6.q16 -format '" + format + "' " + Quoted(path));
    }

    // As a fixture member the session is constructed before the test body and destroyed after it,
    // so it outlives every image declared there.
    ImageLibrarySession library;
    test::TempDir dir;
};

TEST_F(Pipeline, LoadGivesBottomRowFirstAndSaveKeepsTheOrder) {
    // Top row red, bottom row blue.
    const std::string source = Make("rows.png", "-size 3x2 xc:red -fill blue -draw 'line 0,1 2,1'");
    SourceImage image;
    ASSERT_TRUE(image.Load(source, 0));
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    // With a width of 3, rows[0] starts the bottom row and rows[3] the top one. The mask drops the
    // fourth byte.
    const uint32_t* rows = image.Rows(0, 2);
    EXPECT_EQ(rows[0] & 0xFFFFFF, 0x0000FFu);  // blue, first in storage
    EXPECT_EQ(rows[3] & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(image.Save(dir / "rows.bmp"));
    // ImageMagick counts y from the top, so red at 0,0 shows the file is upright.
    EXPECT_EQ(Identify(dir / "rows.bmp", "%[pixel:p{0,0}] %[pixel:p{0,1}]"),
              "srgb(255,0,0) srgb(0,0,255)");
}

TEST_F(Pipeline, EqualSizeRoundTripIsExact) {
    const std::string source =
        Make("plasma.png", "-size 40x30 plasma:fractal -depth 8 -type TrueColor");
    SourceImage image;
    ASSERT_TRUE(image.Load(source, 0));
    for (const char* name : {"copy.png", "copy.bmp", "copy.tif"}) {
        ASSERT_TRUE(image.Save(dir / name)) << name;
        // compare writes its count of differing pixels to standard error.
        EXPECT_EQ(RunCommand("{ compare-im6.q16 -metric AE " + Quoted(source) + " " +
                             Quoted(dir / name) + " null: 2>&1; }"),
                  "0")
            << name;
    }
}

TEST_F(Pipeline, LoadFailures) {
    const std::string png = Make("real.png", "-size 8x8 xc:green");
    const std::string lying = dir / "lying.jpg";
    std::filesystem::copy_file(png, lying);
    // The eight-byte PNG signature is whole, but only two bytes follow it.
    test::WriteFile(dir / "broken.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0});
    SourceImage image;
    EXPECT_FALSE(image.Load(lying, 0));
    EXPECT_FALSE(image.Load(dir / "broken.png", 0));
    EXPECT_FALSE(image.Load(dir / "missing.png", 0));
    EXPECT_FALSE(image.Load(dir / "README", 0));
    // After the failures the image is empty, and the same object must still load a good file.
    EXPECT_EQ(image.Width(), 0);
    EXPECT_TRUE(image.Load(png, 0));
    EXPECT_FALSE(image.Load(png, 1));  // a single-image format has page 0 only
}

TEST_F(Pipeline, TiffPagesInChainOrder) {
    const std::string tiff =
        Make("pages.tif", "-size 4x4 xc:red -size 6x6 xc:lime -size 8x8 xc:blue -depth 8");
    SourceImage image;
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(image.Load(tiff, page)) << page;
        // Widths 4, 6 and 8 tell the pages apart.
        EXPECT_EQ(image.Width(), 4 + 2 * page);
        EXPECT_EQ(image.Rows(0, 1)[0] & 0xFFFFFF, colours[page]);
    }
    EXPECT_FALSE(image.Load(tiff, 3));
}

TEST_F(Pipeline, SaveFailures) {
    PixelImage image;
    EXPECT_FALSE(image.Save(dir / "empty.png"));
    // With pixels present, only the path can make the next two saves fail.
    ASSERT_TRUE(image.Allocate(2, 2));
    EXPECT_FALSE(image.Save(dir / "no/such/dir.png"));
    EXPECT_FALSE(image.Save(dir / "unknown.zzz"));
}

}  // namespace
}  // namespace kv::converter
