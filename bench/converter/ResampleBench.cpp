#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "converter/PixelImage.h"

// The resampler on a 4000 x 3000 photo-sized buffer, beside a plain copy of that buffer: the
// copy is the floor any pass over the source has to pay.
namespace {

using kv::converter::PixelImage;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

const PixelImage& Source() {
    static PixelImage image;
    if (image.Width() == 0) {
        image.Allocate(kWidth, kHeight);
        std::mt19937 random(1);
        uint32_t* pixels = image.Pixels();
        for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) pixels[i] = random() | 0xFF000000u;
    }
    return image;
}

void SetCounters(benchmark::State& state) {
    const int64_t pixels = int64_t(kWidth) * kHeight;
    state.SetItemsProcessed(state.iterations() * pixels);
    state.SetBytesProcessed(state.iterations() * pixels * 4);
}

void BM_Memcpy(benchmark::State& state) {
    const PixelImage& source = Source();
    std::vector<uint32_t> target(size_t(kWidth) * kHeight);
    for (auto _ : state) {
        std::memcpy(target.data(), source.Pixels(), target.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

// Target width and height as arguments; the target image is reused as in a batch.
void BM_Resample(benchmark::State& state) {
    const PixelImage& source = Source();
    PixelImage target;
    for (auto _ : state) {
        source.ResampleInto(target, int32_t(state.range(0)), int32_t(state.range(1)));
        benchmark::DoNotOptimize(target.Pixels());
        benchmark::ClobberMemory();
    }
    SetCounters(state);
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resample)
    ->Unit(benchmark::kMillisecond)
    ->ArgNames({"w", "h"})
    ->Args({2000, 1500})   // 50 %
    ->Args({2680, 2010})   // 67 %
    ->Args({200, 150})     // height 150, keeping the ratio
    ->Args({8000, 6000});  // 2x enlargement
