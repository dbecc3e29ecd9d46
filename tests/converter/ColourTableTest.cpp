#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DisplayP3Profile.h"
#include "converter/ColourProfile.h"

// A three-curve-and-matrix profile takes the converter's table path, whatever address the heap
// gives its table. 32-bit mingw-w64 hands out blocks aligned to 8 while it declares 16, so one
// converter in two there gets a table off a 16-byte boundary; the pixels must come out all the
// same, and as Little CMS's own transform gives them.
namespace kv::converter {
namespace {

std::vector<uint8_t> Saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
}

std::vector<uint8_t> DisplayP3() {
    return Saved(CreateDisplayP3Profile());
}

TEST(ColourTable, EveryHeapAddressGivesLittleCmsColours) {
    const std::vector<uint8_t> profile = DisplayP3();
    ASSERT_FALSE(profile.empty());
    std::vector<uint8_t> row;
    for (int value = 0; value < 256; value += 5) {
        row.insert(row.end(), {uint8_t(value), uint8_t(255 - value), uint8_t(value / 2)});
    }
    const size_t pixels = row.size() / 3;

    cmsHPROFILE source = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    ASSERT_NE(transform, nullptr);
    std::vector<uint8_t> expected(row.size());
    cmsDoTransform(transform, row.data(), expected.data(), cmsUInt32Number(pixels));
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(source);

    // Blocks of 8 to 120 bytes kept alive between the converters move the next table's address.
    std::vector<std::unique_ptr<char[]>> shifts;
    for (int round = 0; round < 16; ++round) {
        shifts.emplace_back(new char[size_t(8 * (round % 15 + 1))]);
        ColourConverter converter;
        ASSERT_EQ(converter.Prepare(profile.data(), profile.size(), PixelLayout::Bgr8),
                  ColourConverter::Outcome::Convert);
        std::vector<uint8_t> out(row.size());
        converter.Apply(row.data(), out.data(), pixels);
        for (size_t i = 0; i < out.size(); ++i) {
            ASSERT_LE(std::abs(int(out[i]) - int(expected[i])), 1)
                << "round " << round << ", byte " << i;
        }
    }
}

// Primaries (x, y of red, green, blue), white point and one gamma for every channel.
std::vector<uint8_t> MatrixShaper(cmsCIExyYTRIPLE primaries, cmsCIExyY white, double gamma) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    std::vector<uint8_t> bytes = Saved(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

// Every colour of a lattice finer than the converter's own probe, every pure ramp (the extremes of
// each channel's shares) and random colours, through profiles whose out-of-gamut light reaches
// from a little past sRGB's (P3) to twice it (ProPhoto) and beyond any table (primaries outside
// the visible colours): within a level of Little CMS's own 8-bit transform, as 3-byte pixels and
// as words whose fourth byte is kept.
TEST(ColourTable, WideGamutsGiveLittleCmsColoursEverywhere) {
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyY d50 = {0.3457, 0.3585, 1.0};
    struct Case {
        const char* name;
        std::vector<uint8_t> profile;
    };
    const Case cases[] = {
        {"Display P3", DisplayP3()},
        {"Adobe RGB", MatrixShaper({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, d65, 2.2)},
        {"ProPhoto",
         MatrixShaper({{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}}, d50, 1.8)},
        {"imaginary",
         MatrixShaper({{0.7347, 0.2653, 1}, {0.0, 1.0, 1}, {0.0001, -0.077, 1}}, d65, 1.0)},
    };
    std::vector<uint8_t> colours;
    for (int b = 0; b < 256; b += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int r = 0; r < 256; r += 15)
                colours.insert(colours.end(), {uint8_t(b), uint8_t(g), uint8_t(r)});
        }
    }
    for (int level = 0; level < 256; ++level) {
        for (int channel = 0; channel < 3; ++channel) {
            uint8_t pixel[3] = {0, 0, 0};
            pixel[channel] = uint8_t(level);
            colours.insert(colours.end(), pixel, pixel + 3);
        }
    }
    std::mt19937 random(7);
    for (int i = 0; i < 3 * 20000; ++i) colours.push_back(uint8_t(random()));
    const size_t pixels = colours.size() / 3;
    for (const Case& test : cases) {
        ASSERT_FALSE(test.profile.empty()) << test.name;
        cmsHPROFILE source =
            cmsOpenProfileFromMem(test.profile.data(), cmsUInt32Number(test.profile.size()));
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform =
            cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
        ASSERT_NE(transform, nullptr) << test.name;
        std::vector<uint8_t> expected(colours.size());
        cmsDoTransform(transform, colours.data(), expected.data(), cmsUInt32Number(pixels));
        cmsDeleteTransform(transform);
        cmsCloseProfile(srgb);
        cmsCloseProfile(source);

        for (PixelLayout layout : {PixelLayout::Bgr8, PixelLayout::Bgra8}) {
            ColourConverter converter;
            ASSERT_EQ(converter.Prepare(test.profile.data(), test.profile.size(), layout),
                      ColourConverter::Outcome::Convert)
                << test.name;
            const size_t bytes = layout == PixelLayout::Bgr8 ? 3 : 4;
            std::vector<uint8_t> in(pixels * bytes);
            for (size_t i = 0; i < pixels; ++i) {
                std::copy_n(&colours[3 * i], 3, &in[i * bytes]);
                if (bytes == 4) in[i * 4 + 3] = uint8_t(i * 37);
            }
            std::vector<uint8_t> out = in;
            converter.Apply(out.data(), out.data(), pixels);
            int worst = 0;
            for (size_t i = 0; i < pixels; ++i) {
                for (size_t c = 0; c < 3; ++c) {
                    worst = std::max(worst,
                                     std::abs(int(out[i * bytes + c]) - int(expected[3 * i + c])));
                }
                if (bytes == 4) {
                    ASSERT_EQ(out[i * 4 + 3], in[i * 4 + 3]) << test.name << ", pixel " << i;
                }
            }
            EXPECT_LE(worst, 1) << test.name << (bytes == 4 ? " in words" : " in 3 bytes");
        }
    }
}

}  // namespace
}  // namespace kv::converter
