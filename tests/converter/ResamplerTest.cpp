#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "converter/PixelImage.h"
#include "converter/Resampler.h"

namespace kv::converter {
namespace {

// The box average written the straightforward way, one destination pixel at a time.
std::vector<uint32_t> ReferenceResample(const std::vector<uint32_t>& source, int w, int h, int n,
                                        int m) {
    std::vector<uint32_t> out(size_t(n) * size_t(m));
    if (n == w && m == h) return source;
    const double sx = double(w) / n;
    const double sy = double(h) / m;
    for (int y = 0; y < m; ++y) {
        const int y0 = int(y * sy), y1 = int((y + 1) * sy);
        for (int x = 0; x < n; ++x) {
            const int x0 = int(x * sx), x1 = int((x + 1) * sx);
            uint64_t b = 0, g = 0, r = 0, count = 0;
            for (int v = y0; v < y1 && v < h; ++v) {
                for (int u = x0; u < x1 && u < w; ++u) {
                    const uint32_t p = source[size_t(v) * w + u];
                    b += p & 0xFF;
                    g += (p >> 8) & 0xFF;
                    r += (p >> 16) & 0xFF;
                    ++count;
                }
            }
            out[size_t(y) * n + x] =
                count ? uint32_t(b / count + 256 * (g / count) + 65536 * (r / count))
                      : source[size_t(y0) * w + x0];
        }
    }
    return out;
}

std::unique_ptr<PixelImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels) {
    auto image = std::make_unique<PixelImage>();
    EXPECT_TRUE(image->Allocate(w, h));
    std::memcpy(image->Pixels(), pixels.data(), pixels.size() * sizeof(uint32_t));
    return image;
}

std::vector<uint32_t> PixelsOf(const PixelImage& image) {
    return {image.Pixels(), image.Pixels() + size_t(image.Width()) * image.Height()};
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t fourth = 0) {
    return fourth << 24 | r << 16 | g << 8 | b;
}

struct Case {
    const char* name;
    int w, h;
    std::vector<uint32_t> source;
    int n, m;
    std::vector<uint32_t> expected;
};

TEST(Resample, DocumentedCases) {
    const uint32_t a = Rgb(10, 20, 30, 0xFF), b = Rgb(11, 21, 31, 0xFF);
    const uint32_t c = Rgb(200, 100, 0, 0xFF), d = Rgb(1, 2, 3, 0xFF);
    const std::vector<Case> cases = {
        {"equal size copies every word", 2, 1, {a, b}, 2, 1, {a, b}},
        {"halving truncates the mean",
         4,
         4,
         {Rgb(10, 0, 1), Rgb(11, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0),  //
          Rgb(13, 3, 0), Rgb(17, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0),  //
          Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(0, 0, 0),
          Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(254, 255, 255)},
         2,
         2,
         {Rgb(12, 0, 0), Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(254, 255, 255)}},
        {"3x1 to 2x1",
         3,
         1,
         {Rgb(9, 9, 9, 0xFF), Rgb(10, 20, 30), Rgb(11, 23, 33)},
         2,
         1,
         {Rgb(9, 9, 9), Rgb(10, 21, 31)}},
        {"doubling repeats each pixel",
         2,
         2,
         {a, b, c, d},
         4,
         4,
         // Rows 0 and 2 have empty row blocks: whole words copied, fourth byte kept.
         {a, a, b, b,                              //
          a, Rgb(10, 20, 30), b, Rgb(11, 21, 31),  //
          c, c, d, d,                              //
          c, Rgb(200, 100, 0), d, Rgb(1, 2, 3)}},
        {"4x2 to 2x4",
         4,
         2,
         {Rgb(10, 0, 0, 7), Rgb(20, 0, 0), Rgb(30, 0, 0, 9), Rgb(41, 0, 0),  //
          Rgb(50, 0, 0, 8), Rgb(60, 0, 0), Rgb(70, 0, 0, 6), Rgb(80, 0, 0)},
         2,
         4,
         {Rgb(10, 0, 0, 7), Rgb(30, 0, 0, 9), Rgb(15, 0, 0), Rgb(35, 0, 0),  //
          Rgb(50, 0, 0, 8), Rgb(70, 0, 0, 6), Rgb(55, 0, 0), Rgb(75, 0, 0)}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto source = MakeImage(test.w, test.h, test.source);
        auto result = source->Resample(test.n, test.m);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Width(), test.n);
        EXPECT_EQ(result->Height(), test.m);
        EXPECT_EQ(PixelsOf(*result), test.expected);
        EXPECT_EQ(PixelsOf(*result),
                  ReferenceResample(test.source, test.w, test.h, test.n, test.m));
    }
}

TEST(Resample, NoResultForEmptySizes) {
    auto source = MakeImage(2, 2, {1, 2, 3, 4});
    for (auto [n, m] : {std::pair{0, 1}, {1, 0}, {-1, 5}, {5, -3}}) {
        EXPECT_FALSE(source->Resample(n, m)) << n << "x" << m;
    }
    PixelImage empty;
    EXPECT_FALSE(empty.Resample(2, 2));
}

// Random images and sizes, reductions, enlargements and one of each at once, against the
// straightforward algorithm: the fast path must agree to the bit, fourth byte included.
TEST(Resample, MatchesReferenceOnRandomImages) {
    std::mt19937 random(20261216);
    auto size = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 400; ++round) {
        const int w = size(1, 120), h = size(1, 90);
        int n = 0, m = 0;
        switch (round % 4) {
            case 0:
                n = size(1, w);
                m = size(1, h);
                break;  // reduction
            case 1:
                n = size(w, 3 * w);
                m = size(h, 3 * h);
                break;  // enlargement
            case 2:
                n = size(1, w);
                m = size(h, 3 * h);
                break;  // mixed
            default:
                n = size(1, 400);
                m = size(1, 400);
                break;
        }
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t& p : pixels) p = random();
        auto source = MakeImage(w, h, pixels);
        auto result = source->Resample(n, m);
        ASSERT_TRUE(result);
        ASSERT_EQ(PixelsOf(*result), ReferenceResample(pixels, w, h, n, m))
            << w << "x" << h << " -> " << n << "x" << m;
    }
}

// A source read a block at a time, as a decoded page is: each block is copied into a buffer of
// exactly its size (a read past it trips the address sanitizer) and blocks must come in order.
class BlockRows final : public RowSource {
public:
    BlockRows(const std::vector<uint32_t>& pixels, int width) : pixels_(pixels), width_(width) {}
    const uint32_t* Rows(int32_t first, int32_t count) override {
        EXPECT_GE(first, previous_);
        previous_ = first;
        const auto begin = pixels_.begin() + ptrdiff_t(first) * width_;
        block_ = std::make_unique<uint32_t[]>(size_t(count) * size_t(width_));
        std::copy(begin, begin + ptrdiff_t(count) * width_, block_.get());
        return block_.get();
    }

private:
    const std::vector<uint32_t>& pixels_;
    int width_;
    int32_t previous_ = 0;
    std::unique_ptr<uint32_t[]> block_;
};

TEST(Resample, ReadsOnlyTheBlockItAsksFor) {
    std::mt19937 random(5);
    for (auto [w, h, n, m] : {std::array{120, 90, 60, 45},
                              {4000 / 8, 3000 / 8, 100 / 8 * 4, 150 / 8 * 4},
                              {37, 23, 100, 70},
                              {50, 40, 17, 90},
                              {300, 200, 2, 1}}) {
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t& p : pixels) p = random();
        BlockRows rows(pixels, w);
        std::vector<uint32_t> result(size_t(n) * m);
        ResampleBox(rows, w, h, result.data(), n, m);
        EXPECT_EQ(result, ReferenceResample(pixels, w, h, n, m))
            << w << "x" << h << " -> " << n << "x" << m;
    }
}

// The sizes a batch meets most (exact halving, two thirds, a small height keeping the ratio,
// doubling) take dedicated fast paths; each must still agree with the reference.
TEST(Resample, MatchesReferenceOnTypicalRatios) {
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        const int w = 2 * (1 + int(random() % 150)), h = 2 * (1 + int(random() % 100));
        std::vector<uint32_t> pixels(size_t(w) * h);
        for (uint32_t& p : pixels) p = random();
        auto source = MakeImage(w, h, pixels);
        const int small = std::max(1, h / 20);
        for (auto [n, m] : {std::pair{w / 2, h / 2},
                            {w * 2 / 3, h * 2 / 3},
                            {w / 2, h},
                            {w * small / h, small},
                            {2 * w, 2 * h},
                            {2 * w, h / 2}}) {
            if (n <= 0 || m <= 0) continue;
            auto result = source->Resample(n, m);
            ASSERT_TRUE(result);
            ASSERT_EQ(PixelsOf(*result), ReferenceResample(pixels, w, h, n, m))
                << w << "x" << h << " -> " << n << "x" << m;
        }
    }
}

// Blocks larger than the packed lanes can hold (here 100 x 100 source pixels per destination
// pixel) take the wide path, which must agree as well.
TEST(Resample, MatchesReferenceOnSteepReductions) {
    std::mt19937 random(7);
    const int w = 1003, h = 757;
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t& p : pixels) p = random() | 0xFFFFFF;
    auto source = MakeImage(w, h, pixels);
    for (auto [n, m] : {std::pair{10, 7}, {1, 1}, {3, 700}, {1000, 2}}) {
        auto result = source->Resample(n, m);
        ASSERT_TRUE(result);
        EXPECT_EQ(PixelsOf(*result), ReferenceResample(pixels, w, h, n, m)) << n << "x" << m;
    }
}

TEST(PixelImage, AllocateKeepsALargeEnoughBufferAndReleaseEmpties) {
    PixelImage image;
    ASSERT_TRUE(image.Allocate(100, 100));
    const uint32_t* buffer = image.Pixels();
    ASSERT_TRUE(image.Allocate(50, 20));
    EXPECT_EQ(image.Pixels(), buffer);
    EXPECT_EQ(image.Width(), 50);
    EXPECT_FALSE(image.Allocate(-1, 5));
    image.Release();
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.Height(), 0);
    EXPECT_EQ(image.Pixels(), nullptr);
}

// A decoded page as the image library holds it: rows of `bytes` bytes a pixel (blue, green, red
// for 3 and 4; grey for 1) padded to 4 bytes, converted to words a block at a time; 3-byte rows
// are also given as they lie. The destination may be placed over these very rows, as a
// reduction of a decoded page is.
class PackedRows final : public RowSource {
public:
    PackedRows(int width, int height, int bytes, std::mt19937& random)
        : width_(width),
          bytes_(bytes),
          pitch_((size_t(width) * bytes + 3) & ~size_t{3}),
          memory_(pitch_ * size_t(height)) {
        for (uint8_t& byte : memory_) byte = uint8_t(random());
    }
    size_t Pitch() const { return pitch_; }
    std::vector<uint8_t>& Memory() { return memory_; }

    // Every pixel as a word, read before anything is written over the rows.
    std::vector<uint32_t> Words(int height) const {
        std::vector<uint32_t> words;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width_; ++x) words.push_back(Word(y, x));
        }
        return words;
    }
    const uint32_t* Rows(int32_t first, int32_t count) override {
        block_.clear();
        for (int y = first; y < first + count; ++y) {
            for (int x = 0; x < width_; ++x) block_.push_back(Word(y, x));
        }
        return block_.data();
    }
    const uint8_t* Row24(int32_t y) override {
        if (bytes_ != 3) return nullptr;
        ++rows24_;
        return memory_.data() + size_t(y) * pitch_;
    }
    int Rows24Read() const { return rows24_; }

private:
    uint32_t Word(int y, int x) const {
        const uint8_t* p = memory_.data() + size_t(y) * pitch_ + size_t(x) * bytes_;
        return bytes_ == 1 ? p[0] * 0x010101u : Rgb(p[2], p[1], p[0]);
    }

    int width_;
    int bytes_;
    size_t pitch_;
    std::vector<uint8_t> memory_;
    std::vector<uint32_t> block_;
    int rows24_ = 0;
};

// 3-byte rows are summed as they lie in every reduction, and converted to words otherwise.
TEST(Resample, ReadsThreeByteRowsAsTheyLieWhenReducing) {
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        const int w = 1 + int(random() % 60), h = 1 + int(random() % 60);
        const int n = 1 + int(random() % size_t(2 * w)), m = 1 + int(random() % size_t(2 * h));
        if (n == w && m == h) continue;
        PackedRows source(w, h, 3, random);
        std::vector<uint32_t> result(size_t(n) * m);
        ResampleBox(source, w, h, result.data(), n, m);
        ASSERT_EQ(result, ReferenceResample(source.Words(h), w, h, n, m))
            << w << "x" << h << " -> " << n << "x" << m;
        EXPECT_EQ(source.Rows24Read() > 0, n <= w && m <= h)
            << w << "x" << h << " -> " << n << "x" << m;
    }
}

TEST(Resample, WritesBehindReadingOnlyWhereNoUnreadRowIsCovered) {
    struct Limit {
        int height;
        size_t sourcePitch;
        int newHeight;
        size_t targetPitch;
        bool expected;
    };
    for (const Limit& c : {Limit{3000, 12000, 1500, 6000, true},  // halving a 24-bit photo
                           Limit{3000, 12000, 150, 600, true},    // a thumbnail
                           Limit{100, 300, 99, 300, true},        // same pitch, row by row
                           Limit{100, 300, 99, 304, false},       // row 0 runs into row 1
                           Limit{100, 300, 50, 600, true},        // twice as wide, half as many
                           Limit{100, 300, 50, 601, false},
                           Limit{100, 300, 200, 150, false},  // enlarged: rows read twice
                           Limit{4, 100, 2, 200, true},       // exactly on the unread row
                           Limit{4, 100, 2, 201, false}, Limit{0, 100, 1, 4, false}}) {
        EXPECT_EQ(WritesBehindReading(c.height, c.sourcePitch, c.newHeight, c.targetPitch),
                  c.expected)
            << c.height << " x " << c.sourcePitch << " -> " << c.newHeight << " x "
            << c.targetPitch;
    }
}

// Wherever the destination may take the source's memory, the result is the one a separate
// destination gets.
TEST(Resample, PlacedOverItsSourceGivesTheSameResult) {
    std::mt19937 random(31);
    int placed = 0;
    for (int round = 0; round < 300; ++round) {
        const int bytes = std::array{1, 3, 4}[size_t(round % 3)];
        const int w = 1 + int(random() % 90), h = 1 + int(random() % 90);
        const int n = 1 + int(random() % size_t(w)), m = 1 + int(random() % size_t(h));
        PackedRows source(w, h, bytes, random);
        const std::vector<uint32_t> words = source.Words(h);
        const size_t pitch = size_t(RgbImage::PitchOf(n));
        if ((n == w && m == h) || !WritesBehindReading(h, source.Pitch(), m, pitch)) continue;
        ++placed;
        RgbImage target;
        ASSERT_TRUE(target.Place(source.Memory().data(), source.Memory().size(), n, m));
        ResampleBox(source, w, h, target, n, m);
        const std::vector<uint32_t> expected = ReferenceResample(words, w, h, n, m);
        for (int y = 0; y < m; ++y) {
            std::vector<uint8_t> row(pitch);
            PackRow24(expected.data() + size_t(y) * n, row.data(), n);
            ASSERT_TRUE(
                std::equal(row.begin(), row.begin() + 3 * n, target.Bits() + size_t(y) * pitch))
                << bytes << " bytes, " << w << "x" << h << " -> " << n << "x" << m << ", row " << y;
        }
    }
    EXPECT_GT(placed, 100);  // the rounds must reach the placed path
}

TEST(RgbImage, PlacedRowsMustFitAndAreForgottenOnTrim) {
    std::vector<uint8_t> memory(12 * 3);
    RgbImage image;
    EXPECT_FALSE(image.Place(memory.data(), memory.size(), 4, 4));  // 4 rows of 12 bytes
    ASSERT_TRUE(image.Place(memory.data(), memory.size(), 3, 3));
    EXPECT_EQ(image.Bits(), memory.data());
    EXPECT_EQ(image.Pitch(), 12u);
    image.Trim();
    EXPECT_EQ(image.Bits(), nullptr);
    ASSERT_TRUE(image.Allocate(3, 3));
    EXPECT_NE(image.Bits(), memory.data());
}

}  // namespace
}  // namespace kv::converter
