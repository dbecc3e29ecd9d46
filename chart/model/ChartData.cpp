/*
 * Keeps four growing tables (values by series, series labels, series colours, category labels)
 * whose numbers start at 1 and which may differ in length. Writes check the number and, for
 * values, the table size, then pad the table up to the entry they need. AppendValue does the
 * storing of new values, and SetValue goes through it for padding as well as for the value itself.
 * The category count follows the longest series. Extremes are updated as values arrive, or marked
 * stale and recomputed by the next read.
 */
#include "chart/model/ChartData.h"

#include <algorithm>

namespace kv::chart {

namespace {

constexpr Color kPalette[13] = {
    Rgb(128, 0, 0),   Rgb(0, 255, 0),     Rgb(128, 0, 128), Rgb(128, 128, 0), Rgb(0, 255, 255),
    Rgb(255, 0, 255), Rgb(128, 128, 128), Rgb(255, 255, 0), Rgb(0, 128, 128), Rgb(0, 0, 255),
    Rgb(255, 0, 0),   Rgb(0, 128, 0),     Rgb(0, 0, 128),
};

std::unique_ptr<TextValue> NewLabel(const char* text) {
    return std::make_unique<TextValue>(text ? text : "");
}

}  // namespace

// The remainder takes the sign of the dividend, so a negative number is shifted back into 0..12:
// series 13 gives entry 0, series 14 entry 1, and series -1 gives -1 + 13 = entry 12.
Color DefaultSeriesColor(std::int64_t series) {
    std::int64_t index = series % 13;
    return kPalette[index < 0 ? index + 13 : index];
}

bool ChartData::AddSeries() {
    // The historical overflow test; with 16-bit counts only a full table can refuse.
    std::uint32_t product = std::uint32_t{seriesCount_} * categoryCount_;
    if (product > 4294967295u - categoryCount_) return false;
    if (!seriesValues_.Append(std::make_unique<DynArray<double>>())) return false;
    ++seriesCount_;
    return true;
}

// The table is measured at its future size, taking the larger of the present and requested count
// on each side. With 10 series and 500 categories, a request for (3, 800) is judged as 10 x 800.
bool ChartData::FitsTable(std::int64_t series, std::int64_t categories) const {
    const std::uint64_t s =
        static_cast<std::uint64_t>(std::max<std::int64_t>(seriesCount_, series));
    const std::uint64_t k =
        static_cast<std::uint64_t>(std::max<std::int64_t>(categoryCount_, categories));
    // Both are at most 65,520: the product fits 64 bits.
    return s * k <= kMaxTableSlots;
}

// Series created before a failed step stay in the table, so a false result can still leave
// seriesCount_ higher than before.
bool ChartData::EnsureSeries(std::int64_t series) {
    if (!IsTableNumber(series)) return false;
    while (seriesCount_ < series) {
        if (!AddSeries()) return false;
    }
    return true;
}

bool ChartData::AppendValue(std::int64_t series, double value) {
    std::uint32_t product = std::uint32_t{seriesCount_} * categoryCount_;
    if (product > 4294967295u - seriesCount_) return false;
    if (!IsTableNumber(series) || !FitsTable(series, ValueCount(series) + 1)) return false;
    if (!EnsureSeries(series)) return false;
    DynArray<double>& values = **seriesValues_.Element(series);
    if (!values.Append(value)) return false;
    Include(value);
    // One append lengthens a series by one value, so adding one is enough to keep categoryCount_
    // equal to the longest series.
    if (values.Count() > categoryCount_) ++categoryCount_;
    return true;
}

bool ChartData::SetValue(std::int64_t series, std::int64_t category, double value) {
    if (!IsTableNumber(category) || !IsTableNumber(series)) return false;
    // Refused before anything is stored: the padding would not fit either.
    if (!FitsTable(series, category) || !EnsureSeries(series)) return false;
    DynArray<double>& values = **seriesValues_.Element(series);
    // The series is too short, so the gap is filled first. Setting category 6 of a series that
    // holds 3 values appends 0.0 for 4 and 5, then the value. Those zeros count in DataMax and
    // DataMin like other values.
    if (values.Count() < category) {
        while (values.Count() < category - 1) {
            if (!AppendValue(series, 0.0)) return false;
        }
        return AppendValue(series, value);
    }
    double& place = *values.Element(category);
    double old = place;
    place = value;
    // Replacing an extreme leaves it to be found again, at the next read (see DataMax).
    if (old == dataMax_) maxStale_ = true;
    if (old == dataMin_) minStale_ = true;
    // This must follow the stale marks, since Include skips a stale side. Replacing 9 by 4 in {5,
    // 9} leaves the maximum to the rescan, which finds 5, while the minimum becomes 4 here.
    Include(value);
    return true;
}

double ChartData::GetValue(std::int64_t series, std::int64_t category) const {
    const DynArray<double>* values = Values(series);
    const double* value = values ? values->Element(category) : nullptr;
    return value ? *value : 0.0;
}

std::uint16_t ChartData::ValueCount(std::int64_t series) const {
    const DynArray<double>* values = Values(series);
    return values ? values->Count() : 0;
}

const DynArray<double>* ChartData::Values(std::int64_t series) const {
    if (!IsTableNumber(series) || series > seriesCount_) return nullptr;
    return seriesValues_.Element(series)->get();
}

// A NaN fails both comparisons, so it is stored without changing the extremes. RescanExtremes
// passes over it too, because std::max and std::min keep their first argument when the second is
// NaN.
void ChartData::Include(double value) {
    if (!maxStale_ && value >= dataMax_) dataMax_ = value;
    if (!minStale_ && value <= dataMin_) dataMin_ = value;
}

void ChartData::RescanExtremes() const {
    const bool max = maxStale_;
    const bool min = minStale_;
    if (!max && !min) return;
    // Only a stale side restarts from its sentinel. With no values left the sentinel itself
    // remains, which is what DataMax or DataMin then returns.
    if (max) dataMax_ = kNoDataMax;
    if (min) dataMin_ = kNoDataMin;
    for (const auto& values : seriesValues_) {
        for (double v : *values) {
            if (max) dataMax_ = std::max(dataMax_, v);
            if (min) dataMin_ = std::min(dataMin_, v);
        }
    }
    maxStale_ = minStale_ = false;
}

bool ChartData::DeleteSeries(std::int64_t series) {
    // Deleting a series beyond the last one first makes the series before it.
    if (!IsTableNumber(series) || !FitsTable(series - 1, 0)) return false;
    if (!EnsureSeries(series)) return false;
    // Writing an entry first pads the label table up to this series, so RemoveAt has something to
    // remove and later labels move down together with their values. The colour table is treated
    // the same way below.
    SetSeriesLabel(series, "");
    seriesLabels_.RemoveAt(series);
    SetSeriesColor(series, 0);
    seriesColors_.RemoveAt(series);
    // Taken before the removal, while the series can still be measured. Only losing a longest
    // series can lower the category count: with lengths 4, 7 and 5, deleting the second brings it
    // to 5.
    bool longest = ValueCount(series) == categoryCount_;
    seriesValues_.RemoveAt(series);
    --seriesCount_;
    if (longest) {
        categoryCount_ = 0;
        for (const auto& values : seriesValues_) {
            categoryCount_ = std::max(categoryCount_, values->Count());
        }
    }
    maxStale_ = minStale_ = true;
    return true;
}

bool ChartData::SetSeriesLabel(std::int64_t series, const char* text) {
    if (!IsTableNumber(series)) return false;
    while (seriesLabels_.Count() < series) {
        if (!seriesLabels_.Append(NewLabel(""))) return false;
    }
    *seriesLabels_.Element(series) = NewLabel(text);
    return true;
}

// Labels are independent of values: labelling category 20 does not raise categoryCount_.
bool ChartData::SetCategoryLabel(std::int64_t category, const char* text) {
    if (!IsTableNumber(category)) return false;
    if (categoryLabels_.Count() >= category) {
        (*categoryLabels_.Element(category))->Assign(text);
        return true;
    }
    while (categoryLabels_.Count() < category - 1) {
        if (!categoryLabels_.Append(NewLabel(""))) return false;
    }
    return categoryLabels_.Append(NewLabel(text));
}

bool ChartData::ExtendColors(std::int64_t series) {
    if (!IsTableNumber(series)) return false;
    while (seriesColors_.Count() < series) {
        // Count() + 1 is the number of the entry about to be added, so each padded entry gets the
        // colour it would have shown unstored.
        if (!seriesColors_.Append(DefaultSeriesColor(seriesColors_.Count() + 1))) return false;
    }
    return true;
}

bool ChartData::SetSeriesColor(std::int64_t series, Color color) {
    if (!ExtendColors(series)) return false;
    *seriesColors_.Element(series) = color;
    return true;
}

Color ChartData::SeriesColor(std::int64_t series) {
    if (seriesColors_.Count() < series && ExtendColors(series)) {
        return *seriesColors_.Element(series);
    }
    // Reached when the entry exists or the table could not be extended; in the latter case the
    // default colour is answered without being stored.
    const Color* color = seriesColors_.Element(series);
    return color ? *color : DefaultSeriesColor(series);
}

const char* ChartData::SeriesLabel(std::int64_t series) const {
    const auto* label = seriesLabels_.Element(series);
    return label ? (*label)->Text() : "";
}

const char* ChartData::CategoryLabel(std::int64_t category) const {
    const auto* label = categoryLabels_.Element(category);
    return label ? (*label)->Text() : "";
}

}  // namespace kv::chart
