#include "converter/Resampler.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kv::converter {

namespace {

// One destination column's (or row's) block of source columns (rows); count is 0 where the
// block is empty.
struct Span {
    int32_t first;
    int32_t count;
};

std::vector<Span> BlockSpans(int32_t sourceSize, int32_t targetSize) {
    // The bounds must come out exactly as trunc(i * step) in double precision: a different
    // rounding moves pixels between blocks.
    const double step = static_cast<double>(sourceSize) / targetSize;
    std::vector<Span> spans(static_cast<size_t>(targetSize));
    for (int32_t i = 0; i < targetSize; ++i) {
        const auto first = static_cast<int32_t>(i * step);
        const auto last = std::min(static_cast<int32_t>((i + 1) * step), sourceSize);
        spans[static_cast<size_t>(i)] = {first, std::max(last - first, 0)};
    }
    return spans;
}

int32_t LargestCount(const std::vector<Span>& spans) {
    int32_t largest = 0;
    for (const Span& span : spans) largest = std::max(largest, span.count);
    return largest;
}

// Three channel sums side by side in one 64-bit word, 21 bits each, so that a whole pixel is
// summed with one addition. A lane holds the sum of up to kPackedLimit pixels.
constexpr int kLaneBits = 21;
constexpr uint64_t kLaneMask = (uint64_t{1} << kLaneBits) - 1;
constexpr int64_t kPackedLimit = kLaneMask / 255;

inline uint64_t Spread(uint32_t word) {
    const uint64_t w = word;
    return (w & 0xFF) | ((w & 0xFF00) << (kLaneBits - 8)) |
           ((w & 0xFF0000) << (2 * kLaneBits - 16));
}

// Exact truncating division by n through a multiplication: with m = ceil(2^40 / n),
// floor(s * m / 2^40) equals floor(s / n) whenever s * (m * n - 2^40) < 2^40, which holds for
// s < 2^21 and n < 2^13, the range of a packed lane.
constexpr int kReciprocalShift = 40;

inline uint64_t Reciprocal(uint64_t n) {
    return ((uint64_t{1} << kReciprocalShift) + n - 1) / n;
}

inline uint32_t DividePacked(uint64_t sum, uint64_t reciprocal) {
    const uint64_t blue = ((sum & kLaneMask) * reciprocal) >> kReciprocalShift;
    const uint64_t green = (((sum >> kLaneBits) & kLaneMask) * reciprocal) >> kReciprocalShift;
    const uint64_t red = (((sum >> (2 * kLaneBits)) & kLaneMask) * reciprocal) >> kReciprocalShift;
    return static_cast<uint32_t>(blue | (green << 8) | (red << 16));
}

class BoxResampler {
public:
    BoxResampler(const uint32_t* source, int32_t width, int32_t height, int32_t newWidth,
                 int32_t newHeight)
        : source_(source),
          width_(width),
          columns_(BlockSpans(width, newWidth)),
          rows_(BlockSpans(height, newHeight)) {}

    void Run(uint32_t* target) {
        const bool packed = int64_t{LargestCount(columns_)} * LargestCount(rows_) <= kPackedLimit;
        if (packed) columnSums_.resize(static_cast<size_t>(width_));
        reciprocals_.resize(static_cast<size_t>(LargestCount(columns_)) + 1);
        for (const Span& row : rows_) {
            if (row.count == 0) {
                CopyCorners(row.first, target);
            } else if (packed) {
                AveragePackedRow(row, target);
            } else {
                AverageWideRow(row, target);
            }
            target += columns_.size();
        }
    }

private:
    const uint32_t* SourceRow(int32_t y) const {
        return source_ + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }

    // A row whose block is empty: every pixel is the source word at its block's corner.
    void CopyCorners(int32_t sourceRow, uint32_t* target) const {
        const uint32_t* row = SourceRow(sourceRow);
        for (const Span& column : columns_) *target++ = row[column.first];
    }

    void SumColumnsPacked(const Span& row) {
        const uint32_t* line = SourceRow(row.first);
        uint64_t* sums = columnSums_.data();
        for (int32_t u = 0; u < width_; ++u) sums[u] = Spread(line[u]);
        for (int32_t v = 1; v < row.count; ++v) {
            line = SourceRow(row.first + v);
            for (int32_t u = 0; u < width_; ++u) sums[u] += Spread(line[u]);
        }
    }

    void PrepareReciprocals(int32_t rowCount) {
        if (rowCount == reciprocalRowCount_) return;
        reciprocalRowCount_ = rowCount;
        for (size_t count = 1; count < reciprocals_.size(); ++count) {
            reciprocals_[count] = Reciprocal(count * static_cast<uint64_t>(rowCount));
        }
    }

    void AveragePackedRow(const Span& row, uint32_t* target) {
        SumColumnsPacked(row);
        PrepareReciprocals(row.count);
        const uint32_t* corners = SourceRow(row.first);
        const uint64_t* sums = columnSums_.data();
        for (const Span& column : columns_) {
            if (column.count == 0) {
                *target++ = corners[column.first];
                continue;
            }
            uint64_t sum = 0;
            for (int32_t u = column.first; u < column.first + column.count; ++u) sum += sums[u];
            *target++ = DividePacked(sum, reciprocals_[static_cast<size_t>(column.count)]);
        }
    }

    // Blocks too large for packed lanes only occur in steep reductions, where the destination
    // is small; plain per-channel sums and divisions are good enough there.
    void AverageWideRow(const Span& row, uint32_t* target) const {
        for (const Span& column : columns_) {
            if (column.count == 0) {
                *target++ = SourceRow(row.first)[column.first];
                continue;
            }
            uint64_t blue = 0, green = 0, red = 0;
            for (int32_t v = row.first; v < row.first + row.count; ++v) {
                const uint32_t* line = SourceRow(v);
                for (int32_t u = column.first; u < column.first + column.count; ++u) {
                    blue += line[u] & 0xFF;
                    green += (line[u] >> 8) & 0xFF;
                    red += (line[u] >> 16) & 0xFF;
                }
            }
            const uint64_t n = uint64_t(column.count) * uint64_t(row.count);
            *target++ = static_cast<uint32_t>(blue / n | (green / n) << 8 | (red / n) << 16);
        }
    }

    const uint32_t* source_;
    int32_t width_;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<uint64_t> columnSums_;
    std::vector<uint64_t> reciprocals_;
    int32_t reciprocalRowCount_ = 0;
};

}  // namespace

void ResampleBox(const uint32_t* source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight) {
    BoxResampler(source, width, height, newWidth, newHeight).Run(target);
}

}  // namespace kv::converter
