#include "converter/Resampler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace kv::converter {

namespace {

using Span = BlockSpan;

std::vector<int32_t> DistinctCounts(const std::vector<Span>& spans) {
    std::vector<int32_t> counts;
    for (const Span& span : spans) {
        if (span.count > 0 && std::find(counts.begin(), counts.end(), span.count) == counts.end()) {
            counts.push_back(span.count);
        }
    }
    return counts;
}

int32_t UniformCount(const std::vector<Span>& spans) {
    const int32_t count = spans.empty() ? 0 : spans[0].count;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].count != count || spans[i].first != int64_t(i) * count) return 0;
    }
    return count;
}

int32_t LargestCount(const std::vector<Span>& spans) {
    int32_t largest = 0;
    for (const Span& span : spans) largest = std::max(largest, span.count);
    return largest;
}

// Column sums are kept per byte of the pixel word in 16 bits, which the compiler turns into
// wide vector additions; a block may then span up to kMaxRowsSummed rows.
constexpr int32_t kMaxRowsSummed = 65535 / 255;

// Exact truncating division by n through a multiplication: with m = ceil(2^40 / n),
// floor(s * m / 2^40) equals floor(s / n) whenever s * (m * n - 2^40) < 2^40, which holds for
// s <= 255 * n and n <= kMaxBlockPixels.
constexpr int kReciprocalShift = 40;
constexpr int64_t kMaxBlockPixels = 8192;

// A source column's four 16-bit sums (blue, green, red, fourth byte) read as one little-endian
// word, so that whole pixels add at once; no lane carries into the next while a block has at
// most kMaxLanePixels pixels.
constexpr int64_t kMaxLanePixels = 256;

inline uint64_t ColumnLanes(const uint16_t* sums) {
    uint64_t lanes;
    std::memcpy(&lanes, sums, sizeof lanes);
    return lanes;
}

// Each lane divided by 2^shift (the averages fit in 8 bits), packed into a pixel word.
inline uint32_t PackShifted(uint64_t lanes, int shift) {
    const uint64_t x = lanes >> shift;
    return static_cast<uint32_t>((x & 0xFF) | ((x >> 8) & 0xFF00) | ((x >> 16) & 0xFF0000));
}

inline int Log2(int64_t powerOfTwo) {
    int log = 0;
    while ((int64_t{1} << log) < powerOfTwo) ++log;
    return log;
}

inline uint64_t Reciprocal(uint64_t n) {
    return ((uint64_t{1} << kReciprocalShift) + n - 1) / n;
}

inline uint32_t Divide(uint32_t sum, uint64_t reciprocal) {
    return static_cast<uint32_t>((sum * reciprocal) >> kReciprocalShift);
}

class BoxResampler {
public:
    BoxResampler(RowSource& source, int32_t width, int32_t height, std::vector<Span> columns,
                 std::vector<Span> rows)
        : source_(source),
          width_(width),
          columns_(std::move(columns)),
          rows_(std::move(rows)),
          reduces_(int64_t(columns_.size()) <= width && int64_t(rows_.size()) <= height) {}

    void Run(RowTarget& target) {
        const int32_t largestRows = LargestCount(rows_);
        const int32_t largestColumns = LargestCount(columns_);
        const bool narrow = largestRows <= kMaxRowsSummed &&
                            int64_t{largestColumns} * largestRows <= kMaxBlockPixels;
        if (narrow) columnSums_.resize(static_cast<size_t>(width_) * 4);
        reciprocals_.resize(static_cast<size_t>(largestColumns) + 1);
        shifts_.resize(reciprocals_.size());
        columnCounts_ = DistinctCounts(columns_);
        uniformColumns_ = UniformCount(columns_);
        // Byte sums do not care where a pixel starts, so a reduction (no empty block to copy a
        // corner word for) sums a source's 3-byte rows as they lie.
        pixelBytes_ = narrow && reduces_ && source_.Row24(0) ? 3 : 4;
        for (size_t y = 0; y < rows_.size(); ++y) {
            const Span& row = rows_[y];
            uint32_t* line = target.Row(int32_t(y));
            if (pixelBytes_ == 3) {
                AverageNarrowRow(row, line);
                target.Done(int32_t(y));
                continue;
            }
            // An empty block still reads its corner row.
            block_ = source_.Rows(row.first, std::max(row.count, 1));
            blockFirst_ = row.first;
            if (row.count == 0) {
                CopyCorners(row.first, line);
            } else if (row.count == 1 && largestColumns == 1) {
                CopySinglePixels(row.first, line);
            } else if (narrow) {
                AverageNarrowRow(row, line);
            } else {
                AverageWideRow(row, line);
            }
            target.Done(int32_t(y));
        }
    }

private:
    const uint32_t* SourceRow(int32_t y) const {
        return block_ + static_cast<size_t>(y - blockFirst_) * static_cast<size_t>(width_);
    }

    // A row whose block is empty: every pixel is the source word at its block's corner.
    void CopyCorners(int32_t sourceRow, uint32_t* target) const {
        const uint32_t* row = SourceRow(sourceRow);
        for (const Span& column : columns_) *target++ = row[column.corner];
    }

    // Enlarging both ways: every block is empty (a whole word copied) or one pixel (its
    // average is the pixel without its fourth byte).
    void CopySinglePixels(int32_t sourceRow, uint32_t* target) const {
        const uint32_t* row = SourceRow(sourceRow);
        for (const Span& column : columns_) {
            const uint32_t word = row[column.first];
            *target++ = column.count == 0 ? word : word & 0xFFFFFFu;
        }
    }

    const uint8_t* SourceBytes(int32_t y) {
        return pixelBytes_ == 3 ? source_.Row24(y) : reinterpret_cast<const uint8_t*>(SourceRow(y));
    }

    // Sums every byte of the block's rows, column by column: a word's fourth byte is summed too,
    // only to keep the loop a plain run over bytes.
    void SumColumns(const Span& row) {
        const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(pixelBytes_);
        uint16_t* sums = columnSums_.data();
        const uint8_t* bytes = SourceBytes(row.first);
        for (size_t k = 0; k < count; ++k) sums[k] = bytes[k];
        for (int32_t v = 1; v < row.count; ++v) {
            bytes = SourceBytes(row.first + v);
            for (size_t k = 0; k < count; ++k) sums[k] = uint16_t(sums[k] + bytes[k]);
        }
    }

    // Divisors of one block height: reciprocals for every column count, and whether every
    // block of the row holds a power of two of pixels small enough for whole-pixel lanes.
    void PrepareDivisors(int32_t rowCount) {
        if (rowCount == divisorRowCount_) return;
        divisorRowCount_ = rowCount;
        for (size_t count = 1; count < reciprocals_.size(); ++count) {
            reciprocals_[count] = Reciprocal(count * static_cast<uint64_t>(rowCount));
        }
        rowShift_ = -1;
        int shift = -1;
        for (int32_t count : columnCounts_) {
            const int64_t pixels = int64_t{count} * rowCount;
            if (pixels > kMaxLanePixels || (pixels & (pixels - 1)) != 0) return;
            shifts_[static_cast<size_t>(count)] = Log2(pixels);
            shift = 0;
        }
        rowShift_ = shift;
    }

    void AverageNarrowRow(const Span& row, uint32_t* target) {
        SumColumns(row);
        PrepareDivisors(row.count);
        if (rowShift_ >= 0) {
            AverageByShifts(row, target);
        } else {
            AverageByReciprocals(row, target);
        }
    }

    // Halving the width, the common case: fixed strides, no block table. With 3-byte pixels the
    // fourth lane is the next pixel's blue, which PackShifted leaves out.
    template <size_t kPixelBytes>
    void HalveColumns(uint32_t* target, int shift) const {
        const uint16_t* sums = columnSums_.data();
        for (size_t x = 0; x < columns_.size(); ++x) {
            const uint16_t* pair = sums + 2 * kPixelBytes * x;
            target[x] = PackShifted(ColumnLanes(pair) + ColumnLanes(pair + kPixelBytes), shift);
        }
    }

    // Every block is a power of two of pixels: a whole pixel's sums are added at once and the
    // division is a shift. (columnSums_ has room for the fourth lane of the last 3-byte pixel.)
    void AverageByShifts(const Span& row, uint32_t* target) const {
        if (uniformColumns_ == 2) {
            return pixelBytes_ == 3 ? HalveColumns<3>(target, shifts_[2])
                                    : HalveColumns<4>(target, shifts_[2]);
        }
        const size_t stride = static_cast<size_t>(pixelBytes_);
        for (const Span& column : columns_) {
            if (column.count == 0) {
                *target++ = SourceRow(row.corner)[column.corner];
                continue;
            }
            const uint16_t* block = columnSums_.data() + size_t(column.first) * stride;
            uint64_t lanes = ColumnLanes(block);
            for (int32_t u = 1; u < column.count; ++u) lanes += ColumnLanes(block + stride * u);
            *target++ = PackShifted(lanes, shifts_[static_cast<size_t>(column.count)]);
        }
    }

    void AverageByReciprocals(const Span& row, uint32_t* target) const {
        const size_t stride = static_cast<size_t>(pixelBytes_);
        for (const Span& column : columns_) {
            if (column.count == 0) {
                *target++ = SourceRow(row.corner)[column.corner];
                continue;
            }
            const uint16_t* block = columnSums_.data() + size_t(column.first) * stride;
            uint32_t blue = block[0], green = block[1], red = block[2];
            for (int32_t u = 1; u < column.count; ++u) {
                blue += block[stride * u];
                green += block[stride * u + 1];
                red += block[stride * u + 2];
            }
            const uint64_t reciprocal = reciprocals_[static_cast<size_t>(column.count)];
            *target++ = Divide(blue, reciprocal) | Divide(green, reciprocal) << 8 |
                        Divide(red, reciprocal) << 16;
        }
    }

    // Blocks too large for 16-bit column sums only occur in steep reductions, where the destination
    // is small; plain per-channel sums and divisions are good enough there.
    void AverageWideRow(const Span& row, uint32_t* target) const {
        for (const Span& column : columns_) {
            if (column.count == 0) {
                *target++ = SourceRow(row.corner)[column.corner];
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

    RowSource& source_;
    const uint32_t* block_ = nullptr;  // the rows of the destination row being made
    int32_t blockFirst_ = 0;
    int32_t width_;
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    bool reduces_;                       // no block is empty
    int pixelBytes_ = 4;                 // 3 where the source's own 3-byte rows are summed
    std::vector<uint16_t> columnSums_;   // room for 4 bytes a pixel
    std::vector<int32_t> columnCounts_;  // the distinct non-empty column counts
    int32_t uniformColumns_ = 0;  // the block width when block x starts at x times it, else 0
    std::vector<uint64_t> reciprocals_;
    std::vector<int> shifts_;
    int32_t divisorRowCount_ = 0;
    int rowShift_ = -1;
};

}  // namespace

std::vector<BlockSpan> BlockSpans(int32_t sourceSize, int32_t targetSize) {
    // The bounds must come out exactly as trunc(i * step) in double precision: a different
    // rounding moves pixels between blocks.
    const double step = static_cast<double>(sourceSize) / targetSize;
    std::vector<Span> spans(static_cast<size_t>(targetSize));
    for (int32_t i = 0; i < targetSize; ++i) {
        const auto first = static_cast<int32_t>(i * step);
        const auto last = std::min(static_cast<int32_t>((i + 1) * step), sourceSize);
        spans[static_cast<size_t>(i)] = {first, std::max(last - first, 0), first};
    }
    return spans;
}

void RowTarget::DoneFiltered(int32_t y, uint32_t* words, size_t count, const RowFilter& filter) {
    filter.Filter(words, count);
    Done(y);
}

void ResampleBox(RowSource& source, int32_t width, int32_t height, RowTarget& target,
                 int32_t newWidth, int32_t newHeight) {
    ResampleBox(source, width, height, target, BlockSpans(width, newWidth),
                BlockSpans(height, newHeight));
}

void ResampleBox(RowSource& source, int32_t width, int32_t height, RowTarget& target,
                 std::vector<BlockSpan> columns, std::vector<BlockSpan> rows) {
    BoxResampler(source, width, height, std::move(columns), std::move(rows)).Run(target);
}

bool WritesBehindReading(int32_t height, size_t sourcePitch, int32_t newHeight,
                         size_t targetPitch) {
    if (height <= 0 || newHeight <= 0) return false;
    return WritesBehindReading(BlockSpans(height, newHeight), height, sourcePitch, targetPitch);
}

bool WritesBehindReading(const std::vector<BlockSpan>& rows, int32_t height, size_t sourcePitch,
                         size_t targetPitch) {
    const uint64_t newHeight = rows.size();
    if (height <= 0 || newHeight == 0) return false;
    if (newHeight * targetPitch > uint64_t(height) * sourcePitch) return false;
    // Once row y - 1 is written, the next block to be read starts at row y's first source row.
    for (size_t y = 1; y < rows.size(); ++y) {
        if (uint64_t(y) * targetPitch > uint64_t(rows[y].first) * sourcePitch) return false;
    }
    return true;
}

void ResampleBox(RowSource& source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight) {
    BufferTarget rows(target, newWidth);
    ResampleBox(source, width, height, rows, newWidth, newHeight);
}

void ResampleBox(const uint32_t* source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight) {
    BufferRows rows(source, width);
    ResampleBox(rows, width, height, target, newWidth, newHeight);
}

}  // namespace kv::converter
