#include <gtest/gtest.h>
#include <lcms2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BatchFixture.h"
#include "DisplayP3Profile.h"

// Pages with an ICC profile come out in sRGB: checked against Little CMS's own jpgicc and tificc,
// patch by patch of a colour chart, after the same reduction.
namespace kv::converter {
namespace {

using test::Quoted;
using test::RunCommand;

const std::string kColord = "/usr/share/color/icc/colord/";
const std::string kFree = "/usr/share/color/icc/";
const std::string kGhostscript = "/usr/share/color/icc/ghostscript/";

// Eight saturated and neutral patches, 40 x 40 each, side by side.
const char* const kChart =
    "-size 40x40 xc:'rgb(250,20,20)' xc:'rgb(20,230,30)' xc:'rgb(30,40,240)' "
    "xc:'rgb(240,240,20)' xc:'rgb(200,30,200)' xc:'rgb(20,220,220)' xc:'rgb(128,128,128)' "
    "xc:'rgb(60,40,30)' +append";
constexpr int kPatches = 8;

class Colour : public test::BatchFixture {
protected:
    std::string DisplayP3() {
        const std::string path = dir / "DisplayP3.icc";
        EXPECT_TRUE(SaveDisplayP3Profile(path.c_str())) << path;
        return path;
    }

    // The mean colour of each patch of a reduced chart (20 x 20 a patch), inside its border. A
    // chart of another size is brought to that one first by box averages (and one standing on
    // its side turned back).
    static std::vector<double> PatchMeans(const std::string& png, const std::string& first = "") {
        std::vector<double> means;
        for (int patch = 0; patch < kPatches; ++patch) {
            std::istringstream line(RunCommand(
                "convert-im6.q16 " + Quoted(png) + " " + first + " -crop 14x14+" +
                std::to_string(patch * 20 + 3) +
                "+3 -format '%[fx:mean.r*255] %[fx:mean.g*255] %[fx:mean.b*255]' info:"));
            for (int channel = 0; channel < 3; ++channel) {
                double value = -100;
                line >> value;
                means.push_back(value);
            }
        }
        return means;
    }

    std::string Reduced(const std::string& source, const std::string& prefix,
                        std::vector<std::string> sizing = {"/m:r", "/r:0.5"}) {
        const std::string out = dir / "out";
        std::vector<std::string> switches = {"/s:" + source, "/d:" + out, "/x:png", "/o",
                                             "/pre:" + prefix};
        switches.insert(switches.end(), sizing.begin(), sizing.end());
        EXPECT_EQ(Convert(switches),
                  Line(source,
                       out + "/" + prefix + std::filesystem::path(source).stem().string() + ".png",
                       "Success.\n"));
        return out + "/" + prefix + std::filesystem::path(source).stem().string() + ".png";
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Every carrier of a profile (JPEG APP2, PNG iCCP, TIFF's tag, WebP ICCP), wide-gamut colour
// and ink: the mean of every patch within 2 levels of the independent conversion, reduced the
// same way.
TEST_F(Colour, ProfiledPagesAgreeWithLittleCmsTools) {
    const std::string p3 = DisplayP3();
    struct Case {
        const char* name;
        std::string tagging;    // ImageMagick's arguments after the chart: assign, or convert to
        std::string reference;  // the program that makes the sRGB reference
        const char* extension;
    };
    const std::string assign = " -profile " + kGhostscript + "srgb.icc -profile ";
    const Case cases[] = {
        {"Adobe RGB JPEG", assign + kColord + "AdobeRGB1998.icc -quality 100", "jpgicc -q 100",
         ".jpg"},
        {"Display P3 JPEG", assign + p3 + " -quality 100", "jpgicc -q 100", ".jpg"},
        {"ProPhoto TIFF", assign + kColord + "ProPhotoRGB.icc -depth 8", "tificc", ".tif"},
        {"ProPhoto 16-bit TIFF", assign + kColord + "ProPhotoRGB.icc -depth 16", "tificc", ".tif"},
        {"Wide Gamut PNG", assign + kColord + "WideGamutRGB.icc", "tificc", ".png"},
        {"Wide Gamut 16-bit PNG", assign + kColord + "WideGamutRGB.icc -depth 16", "tificc",
         ".png"},
        {"Adobe RGB (icc-profiles-free) PNG", assign + kFree + "compatibleWithAdobeRGB1998.icc",
         "tificc", ".png"},
        {"Display P3 WebP", assign + p3 + " -define webp:lossless=true", "tificc", ".webp"},
        {"Adobe RGB lossy WebP", assign + kColord + "AdobeRGB1998.icc -quality 90", "tificc",
         ".webp"},
        {"CMYK JPEG", assign + kGhostscript + "default_cmyk.icc -quality 100", "jpgicc -q 100",
         ".jpg"},
        {"CMYK TIFF", assign + kGhostscript + "default_cmyk.icc -depth 8", "tificc", ".tif"},
        {"CMYK 16-bit TIFF", assign + kGhostscript + "default_cmyk.icc", "tificc", ".tif"},
    };
    for (const Case& test : cases) {
        const std::string source = dir / (std::string("src/chart") + test.extension);
        // Little CMS's tools write their own format: JPEG, or TIFF.
        const std::string reference =
            dir / (std::string("src/reference") + (test.reference == "tificc" ? ".tif" : ".jpg"));
        std::filesystem::remove(source);
        std::filesystem::remove(reference);
        Make("src/chart" + std::string(test.extension), kChart + test.tagging);
        if (std::string(test.extension) == ".png" || std::string(test.extension) == ".webp") {
            // A PNG's or WebP's pixels go to tificc in a TIFF of the same pixels and profile.
            const std::string copy = dir / "src/copy.tif";
            RunCommand("convert-im6.q16 " + Quoted(source) + " -type TrueColor " + Quoted(copy) +
                       " && tificc -c0 " + Quoted(copy) + " " + Quoted(reference));
        } else {
            // Without precalculation: Little CMS's exact conversion.
            RunCommand(test.reference + " -c0 " + Quoted(source) + " " + Quoted(reference));
        }
        ASSERT_TRUE(std::filesystem::exists(reference)) << test.name;
        const std::vector<double> ours = PatchMeans(Reduced(source, "ours_"));
        const std::vector<double> theirs = PatchMeans(Reduced(reference, "theirs_"));
        EXPECT_EQ(errors, "") << test.name;
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i], theirs[i], 2.0)
                << test.name << ", patch " << i / 3 << ", channel " << i % 3;
        }
    }
}

// Whatever the size, and turned upright: a destination with fewer pixels than the page is
// averaged in the profile's colours and converted after, one with as many or more is converted
// before (every pixel a copy of one of the page's, or of a few); the patches agree with the
// independent conversion either way.
TEST_F(Colour, ProfiledPagesAtEverySizeAndTurned) {
    const std::string source =
        Make("src/chart.jpg", std::string(kChart) + " -profile " + kGhostscript +
                                  "srgb.icc -profile " + DisplayP3() + " -quality 100");
    const std::string reference = dir / "src/reference.jpg";
    RunCommand("jpgicc -c0 -q 100 " + Quoted(source) + " " + Quoted(reference));
    struct Case {
        const char* name;
        std::vector<std::string> sizing;
        const char* backToChart;  // ImageMagick's arguments that make the 160 x 20 chart of it
        bool turned;
    };
    const Case cases[] = {
        {"same size", {"/m:n"}, "-filter box -resize 160x20!", false},
        {"enlarged", {"/m:r", "/r:2"}, "-filter box -resize 160x20!", false},
        {"narrower and taller", {"/m:a", "/w:80", "/h:80"}, "-filter box -resize 160x20!", false},
        {"turned, halved", {"/m:r", "/r:0.5"}, "-rotate 270", true},
        {"turned, same size", {"/m:n"}, "-rotate 270 -filter box -resize 160x20!", true},
    };
    for (const Case& test : cases) {
        if (test.turned) {
            for (const std::string& tagged : {source, reference}) {
                RunCommand("exiftool -q -overwrite_original -n -Orientation=6 " + Quoted(tagged));
            }
        }
        const std::vector<double> ours =
            PatchMeans(Reduced(source, "ours_", test.sizing), test.backToChart);
        const std::vector<double> theirs =
            PatchMeans(Reduced(reference, "theirs_", test.sizing), test.backToChart);
        EXPECT_EQ(errors, "") << test.name;
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i], theirs[i], 2.0)
                << test.name << ", patch " << i / 3 << ", channel " << i % 3;
        }
    }
}

// No profile, or an sRGB one (as cameras and programs embed it, from three packages): the page
// is not touched, byte for byte.
TEST_F(Colour, SrgbOrNoProfileLeavesThePageAsItIs) {
    const std::string plain = Make("src/plain.jpg", std::string(kChart) + " -quality 90");
    const std::string untouched = ReadAll(Reduced(plain, "plain_"));
    for (const std::string& profile :
         {kColord + "sRGB.icc", kFree + "sRGB.icc", kGhostscript + "srgb.icc"}) {
        const std::string tagged = dir / "src/tagged.jpg";
        std::filesystem::copy_file(plain, tagged,
                                   std::filesystem::copy_options::overwrite_existing);
        // exiftool adds the profile without decoding and encoding the picture again.
        RunCommand("exiftool -q -overwrite_original '-icc_profile<=" + profile + "' " +
                   Quoted(tagged));
        ASSERT_NE(RunCommand("exiftool -s3 -ProfileDescription " + Quoted(tagged)), "") << profile;
        EXPECT_TRUE(ReadAll(Reduced(tagged, "plain_")) == untouched) << profile;
        EXPECT_EQ(errors, "") << profile;
    }
}

// A copy of a JPEG whose APP2 segment holds `profile` as its one ICC chunk.
void PutJpegProfile(const std::string& plain, const std::string& profile, const std::string& path) {
    std::ifstream in(plain, std::ios::binary);
    const std::string jpeg(std::istreambuf_iterator<char>(in), {});
    std::ofstream(path, std::ios::binary) << test::WithJpegSegment(
        jpeg, 2, std::string("ICC_PROFILE") + '\0' + '\1' + '\1' + profile);
}

// A copy of a WebP with `profile` as its ICCP chunk, put there by webpmux.
void PutWebpProfile(const std::string& plain, const std::string& profile, const std::string& path) {
    const std::string chunk = path + ".icc";
    std::ofstream(chunk, std::ios::binary) << profile;
    RunCommand("webpmux -set icc " + Quoted(chunk) + " " + Quoted(plain) + " -o " + Quoted(path) +
               " >/dev/null");
}

// Profiles Little CMS cannot use, or that do not fit the page, in a JPEG's APP2 segment and in a
// WebP's ICCP chunk: the page converts as if it had none, and standard error says so in one
// line. Ink with a colour profile is taken as colour.
TEST_F(Colour, UnusableProfilesAreIgnoredWithOneLine) {
    const std::string adobe = ReadAll(kColord + "AdobeRGB1998.icc");
    auto withSize = [](std::string profile, uint32_t size) {
        for (int i = 0; i < 4; ++i) profile[size_t(i)] = char(size >> (24 - 8 * i));
        return profile;
    };
    // The tag table: a count at 128, then (signature, offset, size) entries; every offset is
    // sent past the end.
    std::string outside = adobe;
    const size_t tags = size_t(uint8_t(adobe[131]));
    for (size_t tag = 0; tag < tags; ++tag) {
        for (size_t i = 0; i < 4; ++i) outside[132 + 12 * tag + 4 + i] = char(0x7F);
    }
    struct Case {
        const char* name;
        std::string profile;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", adobe.substr(0, 300), "its header gives another size than its 300 bytes"},
        {"claims 4 GB", withSize(adobe, 0xFFFFFFF0u),
         "its header gives another size than its 18604 bytes"},
        {"tag table pointing outside", outside, nullptr},
        {"grey profile", ReadAll(kFree + "Gray.icc"),
         "made for another colour space than the page's"},
        // Small enough for one APP2 segment.
        {"ink profile on colour", ReadAll(kGhostscript + "ps_cmyk.icc"),
         "made for another colour space than the page's"},
        {"Lab profile", ReadAll(kGhostscript + "lab.icc"),
         "made for another colour space than the page's"},
    };
    struct Carrier {
        const char* extension;
        void (*put)(const std::string& plain, const std::string& profile, const std::string& path);
    };
    const Carrier carriers[] = {{".jpg", PutJpegProfile}, {".webp", PutWebpProfile}};
    for (const Carrier& carrier : carriers) {
        const std::string plain = Make(std::string("src/plain") + carrier.extension,
                                       std::string(kChart) + " -quality 90");
        const std::string untouched = ReadAll(Reduced(plain, "plain_"));
        const std::string source = dir / (std::string("src/broken") + carrier.extension);
        for (const Case& test : cases) {
            const std::string where = test.name + std::string(carrier.extension);
            std::filesystem::remove(source);
            carrier.put(plain, test.profile, source);
            EXPECT_EQ(Reduced(source, "plain_"), dir / "out/plain_broken.png");
            EXPECT_TRUE(ReadAll(dir / "out/plain_broken.png") == untouched) << where;
            EXPECT_EQ(errors.rfind("pixoran: " + source + ": ICC profile ignored: ", 0), 0u)
                << where << ": " << errors;
            if (test.reason) {
                EXPECT_EQ(errors,
                          "pixoran: " + source + ": ICC profile ignored: " + test.reason + "\n");
            }
            EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        }
    }
    // Ink labelled with a colour profile: the library's own ink-to-colour rule, then the profile
    // taken as that colour's; converted, no complaint.
    const std::string ink =
        Make("src/ink.jpg", std::string(kChart) + " -profile " + kGhostscript +
                                "srgb.icc -profile " + kGhostscript + "default_cmyk.icc");
    RunCommand("exiftool -q -overwrite_original '-icc_profile<=" + kColord + "AdobeRGB1998.icc' " +
               Quoted(ink));
    EXPECT_EQ(Identify(Reduced(ink, "ink_")), "PNG 160x20 8 srgb;");
}

}  // namespace
}  // namespace kv::converter
