/*
 * Checks the arithmetic and naming that decide what a conversion writes: the target size for each
 * resize mode, the limit on the number of pixels, and the path of the output file. These are
 * computations on numbers and strings, so the tests set the fields of a BatchConverter directly
 * and call a single method, with no image files involved. Expected paths are built from the
 * platform's separator, so the same tables hold on Windows and elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/BatchConverter.h"

namespace kv::converter {
namespace {

// One row per rule of the size calculation. Settings that a mode does not use are often given
// misleading values, such as 5 x 5 under Ratio, so that a mode reading the wrong field fails.
TEST(ComputeTargetSize, ByMode) {
    struct Case {
        ResizeMode mode;
        int32_t width, height;
        double ratio;
        int32_t sourceWidth, sourceHeight;
        int32_t expectedWidth, expectedHeight;
    };
    // Fractions are cut off, not rounded: width 150 for a 640 x 480 source gives 480 * 150 / 640 =
    // 112.5, so 112. A side may therefore become 0, as 50 * 0.01 does, and is returned that way.
    // At the other end a result too big for int32_t stops at 2147483647, as with 2000000000 * 100.
    const std::vector<Case> cases = {
        {ResizeMode::None, 5, 5, 3.0, 640, 480, 640, 480},
        {ResizeMode::Ratio, 5, 5, 0.5, 640, 480, 320, 240},
        {ResizeMode::Ratio, 5, 5, 0.333, 640, 481, 213, 160},  // truncated
        {ResizeMode::Ratio, 5, 5, 0.01, 50, 480, 0, 4},
        {ResizeMode::Absolute, 33, 44, 1.0, 640, 480, 33, 44},
        {ResizeMode::Width, 33, 44, 1.0, 640, 480, 33, 480},
        {ResizeMode::WidthKeepRatio, 100, 1, 1.0, 640, 480, 100, 75},
        {ResizeMode::WidthKeepRatio, 150, 1, 1.0, 640, 480, 150, 112},
        {ResizeMode::Height, 33, 44, 1.0, 640, 480, 640, 44},
        {ResizeMode::HeightKeepRatio, 1, 75, 1.0, 640, 480, 100, 75},
        {ResizeMode::HeightKeepRatio, 1, 1, 1.0, 1000, 3000, 0, 1},
        {ResizeMode::HeightKeepRatio, 1, 16000, 1.0, 2000000000, 1, 2147483647, 16000},
        {ResizeMode::Ratio, 1, 1, 100.0, 2000000000, 1, 2147483647, 100},
    };
    for (const Case& test : cases) {
        // A new converter for each row keeps settings from carrying over from the previous one.
        BatchConverter converter;
        converter.mode = test.mode;
        converter.width = test.width;
        converter.height = test.height;
        converter.ratio = test.ratio;
        // No row expects -1, so an output that is left unwritten shows up as a mismatch.
        int32_t width = -1, height = -1;
        converter.ComputeTargetSize(test.sourceWidth, test.sourceHeight, width, height);
        EXPECT_EQ(width, test.expectedWidth) << int(test.mode) << " " << test.sourceWidth;
        EXPECT_EQ(height, test.expectedHeight) << int(test.mode) << " " << test.sourceWidth;
    }
}

// The limit is 100000000 pixels and is itself still allowed. It applies to the product, not to a
// side, so a picture 100000000 wide and 1 high passes.
TEST(IsTooLarge, ExactProductAgainstTheLimit) {
    EXPECT_FALSE(IsTooLarge(10000, 10000));
    EXPECT_TRUE(IsTooLarge(10001, 10000));
    EXPECT_TRUE(IsTooLarge(10000, 10001));
    EXPECT_FALSE(IsTooLarge(100000000, 1));
    // In 32 bits this product would wrap around to 1 and look tiny.
    EXPECT_TRUE(IsTooLarge(2147483647, 2147483647));  // no 32-bit wrap-around
    EXPECT_FALSE(IsTooLarge(2147483647, 0));
}

// The separator as a string, so that it can be joined to literals and other strings with +.
const std::string kSep(1, kPathSeparator);

// Puts the separator only between parts: nothing precedes the first one, so {"c", "out"} becomes
// c/out or c\out depending on the platform.
std::string Join(std::initializer_list<std::string> parts) {
    std::string path;
    for (const std::string& part : parts) path += (path.empty() ? "" : kSep) + part;
    return path;
}

// The name is directory, prefix, source name without its extension, page number, suffix and new
// extension, in that order.
TEST(MakeTargetName, Names) {
    struct Case {
        std::string directory, prefix, suffix, extension;
        int zeroPadding;
        std::string source;
        int page, pageCount;
        std::string expected;
    };
    const std::string out = Join({"c", "out"});
    // The page number counts from 0 and appears only when there is more than one page. The padding
    // is a minimum width: page 2 padded to 2 gives 02, while page 11 with padding 0 stays 11. Only
    // the last extension is replaced, so a.b.png keeps a.b, and a dot in a directory name such as
    // x.y is not mistaken for one. A directory that already ends in a separator gets a second.
    const std::vector<Case> cases = {
        {out, "", "", "jpg", 2, Join({"d", "photos", "a.bmp"}), 0, 1, Join({out, "a.jpg"})},
        {out, "", "", "jpg", 2, Join({"d", "scans", "doc.tif"}), 2, 3, Join({out, "doc02.jpg"})},
        {out, "s_", "_x", "jpg", 2, Join({"d", "p", "a.b.png"}), 0, 1, Join({out, "s_a.b_x.jpg"})},
        {out, "", "", "jpg", 0, "t.tif", 11, 12, Join({out, "t11.jpg"})},
        {out, "", "", "jpg", 0, "t.tif", 0, 12, Join({out, "t0.jpg"})},
        {out, "", "_s", "png", 10, "t.tif", 1, 2, Join({out, "t0000000001_s.png"})},
        {out, "", "", "jpg", 2, "one.tif", 0, 1, Join({out, "one.jpg"})},
        {out, "", "", "jpg", 2, "zero.tif", 0, 0, Join({out, "zero.jpg"})},
        {out, "", "", "JPG", 2, "a.bmp", 0, 1, Join({out, "a.JPG"})},
        {"", "p", "", "tif", 2, Join({"d", "photos", "a.bmp"}), 0, 1, "pa.tif"},
        {out + kSep, "", "", "jpg", 2, "a.bmp", 0, 1, out + kSep + kSep + "a.jpg"},
        {out, "", "", "jpg", 2, Join({"d", "x.y", "README"}), 0, 1, Join({out, "README.jpg"})},
        {out, "", "", "bmp", 2, Join({"d", "noext"}), 0, 1, Join({out, "noext.bmp"})},
    };
    for (const Case& test : cases) {
        BatchConverter converter;
        converter.destinationDirectory = test.directory;
        converter.prefix = test.prefix;
        converter.suffix = test.suffix;
        converter.destinationExtension = test.extension;
        converter.zeroPadding = test.zeroPadding;
        // Leftover text shows whether the method replaces the string or merely appends to it.
        std::string result = "stale";
        converter.MakeTargetName(test.source, test.page, test.pageCount, result);
        EXPECT_EQ(result, test.expected) << test.source;
    }
}

// The expected path is over 9300 characters long, so a fixed-size path buffer anywhere in the
// method would show. Extension, padding and suffix are not set here: the "03.jpg" ending also
// depends on the converter's defaults.
TEST(MakeTargetName, LongPathsAreNotCut) {
    BatchConverter converter;
    converter.destinationDirectory = std::string(5000, 'd');
    converter.prefix = std::string(300, 'p');
    std::string result;
    converter.MakeTargetName(std::string(4000, 's') + ".png", 3, 4, result);
    EXPECT_EQ(result, converter.destinationDirectory + kSep + converter.prefix +
                          std::string(4000, 's') + "03.jpg");
}

}  // namespace
}  // namespace kv::converter
