#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "DisplayP3Profile.h"
#include "converter/ColourProfile.h"

// A three-curve-and-matrix profile takes the converter's table path, whatever address the heap
// gives its table. 32-bit mingw-w64 hands out blocks aligned to 8 while it declares 16, so one
// converter in two there gets a table off a 16-byte boundary; the pixels must come out all the
// same, and as Little CMS's own transform gives them.
namespace kv::converter {
namespace {

std::vector<uint8_t> DisplayP3() {
    cmsHPROFILE profile = CreateDisplayP3Profile();
    cmsUInt32Number size = 0;
    std::vector<uint8_t> bytes;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size)) {
        bytes.resize(size);
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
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

}  // namespace
}  // namespace kv::converter
