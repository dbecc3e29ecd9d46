#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::converter {

// Unweighted box average of 32-bit pixel words (blue, green, red in the low three bytes) from a
// width x height buffer into a newWidth x newHeight one; both sizes positive and different.
// Destination pixel (x, y) averages source columns trunc(x * sx) .. trunc((x + 1) * sx) - 1 and
// rows likewise (sx = width / newWidth in double precision), each channel truncated, fourth byte
// 0. Where that block is empty in either direction (an enlarged direction), the source word at
// the block's top-left corner is copied whole.
void ResampleBox(const uint32_t* source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight);

// Where the resampler reads its source when the whole picture is not at hand as 32-bit words:
// Rows(first, count) gives `count` rows from row `first` on, `width` words each, back to back.
// The resampler asks for each destination row's block of rows once, in increasing order, and
// reads nothing outside the block; the pointer is used only until the next call.
//
// A source that holds its rows as 3-byte pixels (blue, green, red) may also give them as they
// lie: Row24(y) is then row y, and a reduction reads those in place of Rows, with no conversion
// to words. Row24 gives nullptr for every row, or for none; its rows are read under the same rules
// as Rows' blocks.
class RowSource {
public:
    virtual const uint32_t* Rows(int32_t first, int32_t count) = 0;
    virtual const uint8_t* Row24(int32_t /*y*/) { return nullptr; }

protected:
    ~RowSource() = default;
};

// A picture held whole as 32-bit words: every block lies in place.
class BufferRows final : public RowSource {
public:
    BufferRows(const uint32_t* pixels, int32_t width) : pixels_(pixels), width_(width) {}
    const uint32_t* Rows(int32_t first, int32_t) override {
        return pixels_ + size_t(first) * size_t(width_);
    }

private:
    const uint32_t* pixels_;
    int32_t width_;
};

class RowFilter;

// Where the resampler writes: Row(y) gives room for destination row y (newWidth words), which
// is complete once Done(y) is called. Rows are made once each, in increasing order.
class RowTarget {
public:
    virtual uint32_t* Row(int32_t y) = 0;
    virtual void Done(int32_t y) = 0;
    // As Done, the row's `count` words (those Row(y) gave) going through the filter first.
    virtual void DoneFiltered(int32_t y, uint32_t* words, size_t count, const RowFilter& filter);

protected:
    ~RowTarget() = default;
};

// A destination held whole as 32-bit words: every row is written in place.
class BufferTarget final : public RowTarget {
public:
    BufferTarget(uint32_t* pixels, int32_t width) : pixels_(pixels), width_(width) {}
    uint32_t* Row(int32_t y) override { return pixels_ + size_t(y) * size_t(width_); }
    void Done(int32_t) override {}

private:
    uint32_t* pixels_;
    int32_t width_;
};

// Work done on each destination row of 32-bit words as the resampler finishes it.
class RowFilter {
public:
    virtual void Filter(uint32_t* words, size_t count) const = 0;
    // Filters `count` words into 3-byte pixels (blue, green, red) at `line`; the words may be
    // spoilt on the way.
    virtual void FilterInto(uint32_t* words, uint8_t* line, size_t count) const = 0;

protected:
    ~RowFilter() = default;
};

// A target whose rows go through a filter before it takes them; without a filter they pass as
// they are.
class FilteredTarget final : public RowTarget {
public:
    FilteredTarget(RowTarget& target, const RowFilter* filter, int32_t width)
        : target_(target), filter_(filter), width_(size_t(width)) {}
    uint32_t* Row(int32_t y) override { return row_ = target_.Row(y); }
    void Done(int32_t y) override {
        if (filter_) {
            target_.DoneFiltered(y, row_, width_, *filter_);
        } else {
            target_.Done(y);
        }
    }

private:
    RowTarget& target_;
    const RowFilter* filter_;
    size_t width_;
    uint32_t* row_ = nullptr;
};

void ResampleBox(RowSource& source, int32_t width, int32_t height, RowTarget& target,
                 int32_t newWidth, int32_t newHeight);

// One destination column's (or row's) block of source columns (rows); count is 0 where the
// block is empty. Where the block is empty in the other direction, the destination pixel copies
// the source pixel at `corner`: the block's first pixel, or its last one when the axis is read
// from the other end. An empty block has `first` at its corner.
struct BlockSpan {
    int32_t first;
    int32_t count;
    int32_t corner;
};
// Block i covers trunc(i * step) .. trunc((i + 1) * step) - 1, step = sourceSize / targetSize.
std::vector<BlockSpan> BlockSpans(int32_t sourceSize, int32_t targetSize);
// The same average over blocks the caller lays out (one a destination column, one a row): each
// list's `first` never decreases and its blocks lie inside the source.
void ResampleBox(RowSource& source, int32_t width, int32_t height, RowTarget& target,
                 std::vector<BlockSpan> columns, std::vector<BlockSpan> rows);
// Whether a destination of newHeight rows, each written (by Done) at targetPitch bytes a row from
// the start of the source's own rows (sourcePitch bytes each, height of them), only ever covers
// source rows that the resampler has finished reading: the destination can then take the
// source's memory as it goes.
bool WritesBehindReading(int32_t height, size_t sourcePitch, int32_t newHeight, size_t targetPitch);
// The same for destination rows made from the given blocks of source rows.
bool WritesBehindReading(const std::vector<BlockSpan>& rows, int32_t height, size_t sourcePitch,
                         size_t targetPitch);
void ResampleBox(RowSource& source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight);

}  // namespace kv::converter
