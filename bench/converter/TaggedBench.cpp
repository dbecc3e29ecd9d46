#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstring>
#include <random>
#include <vector>

#include "converter/ColourProfile.h"
#include "converter/Orientation.h"
#include "converter/PixelImage.h"
#include "tests/converter/DisplayP3Profile.h"

// The two passes a tagged photo adds at 50 %, on a reduced 4000 x 3000 photo (2000 x 1500):
// the Display P3 conversion of its rows of words, beside Little CMS's own 8-bit conversion of the
// same rows, and the turn of orientation 6 (and 3, which turns no axis over), beside a copy of
// the same bytes, the floor of any pass over them.
namespace {

using namespace kv::converter;

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

std::vector<uint32_t> Words() {
    std::vector<uint32_t> words(size_t(kWidth) * kHeight);
    std::mt19937 random(1);
    for (uint32_t& word : words) word = random() & 0xFFFFFFu;
    return words;
}

std::vector<uint8_t> DisplayP3() {
    cmsHPROFILE profile = CreateDisplayP3Profile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

void SetCounters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * int64_t{kWidth} * kHeight);
}

// Row by row in place, as the reduction hands its rows to the converter; the rows are put back
// outside the timing before each round.
template <typename Convert>
void ConvertRows(benchmark::State& state, Convert convert) {
    const std::vector<uint32_t> source = Words();
    std::vector<uint32_t> words(source.size());
    for (auto _ : state) {
        state.PauseTiming();
        words = source;
        state.ResumeTiming();
        for (size_t y = 0; y < size_t(kHeight); ++y) convert(&words[y * kWidth]);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

void BM_ColourApply(benchmark::State& state) {
    const std::vector<uint8_t> profile = DisplayP3();
    ColourConverter converter;
    if (converter.Prepare(profile.data(), profile.size(), PixelLayout::Bgra8) !=
        ColourConverter::Outcome::Convert) {
        state.SkipWithError("no conversion");
        return;
    }
    ConvertRows(state, [&](uint32_t* row) { converter.Filter(row, kWidth); });
}

void BM_LittleCmsApply(benchmark::State& state) {
    cmsHPROFILE p3 = CreateDisplayP3Profile();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(p3, TYPE_BGRA_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    cmsCloseProfile(p3);
    cmsCloseProfile(srgb);
    ConvertRows(state, [&](uint32_t* row) { cmsDoTransform(transform, row, row, kWidth); });
    cmsDeleteTransform(transform);
}

void Fill(RgbImage& image) {
    std::mt19937 random(2);
    const size_t bytes = image.Pitch() * size_t(image.Height());
    for (size_t i = 0; i < bytes; ++i) image.Bits()[i] = uint8_t(random());
}

// The orientation as the argument.
void BM_TurnImage(benchmark::State& state) {
    const Turn turn = TurnOf(uint32_t(state.range(0)));
    RgbImage stored;
    RgbImage target;
    stored.Allocate(kWidth, kHeight);
    Fill(stored);
    target.Allocate(turn.transposed ? kHeight : kWidth, turn.transposed ? kWidth : kHeight);
    for (auto _ : state) {
        TurnImage(stored, turn, target);
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

void BM_CopyImage(benchmark::State& state) {
    RgbImage stored;
    RgbImage target;
    stored.Allocate(kWidth, kHeight);
    Fill(stored);
    target.Allocate(kWidth, kHeight);
    for (auto _ : state) {
        std::memcpy(target.Bits(), stored.Bits(), stored.Pitch() * size_t(kHeight));
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

}  // namespace

BENCHMARK(BM_ColourApply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LittleCmsApply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnImage)->Unit(benchmark::kMillisecond)->ArgName("orientation")->Arg(6)->Arg(3);
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond);
