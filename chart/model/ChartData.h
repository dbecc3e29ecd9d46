// A chart's data: values by series and category, series labels and colours, category labels,
// with the largest and smallest stored value kept up to date as values are added, so that a
// drawing scans the values for them only after an extreme was replaced or a series deleted.
#pragma once

#include <cstdint>
#include <limits>

#include "chart/model/Containers.h"
#include "chart/model/Geometry.h"

namespace kv::chart {

// The chart is a table of SeriesCount() x CategoryCount() values: every series is drawn over every
// category (a value it does not hold reads 0.0), and a change of type fills every series up to the
// category count. An operation that would make the table larger than this is refused with
// "Chart data overflow", as the historical test refused a table whose size overflowed 32 bits.
// 2^22 values (32 MB once filled) is 64 full series of 65,520 categories, more than any chart
// that drew in reasonable time; every loop over the table then ends within a draw's budget, and
// every count and size stays far inside 32 bits on both targets. One value at series 65,520 and
// category 65,520 (a table of 4.29 x 10^9) is refused, and so is (40,000, 60,000).
constexpr std::uint64_t kMaxTableSlots = std::uint64_t{1} << 22;

constexpr double kNoDataMax = -std::numeric_limits<double>::max();
constexpr double kNoDataMin = std::numeric_limits<double>::max();

// Colour of series number n where none is stored: entry n mod 13.
Color DefaultSeriesColor(std::int64_t series);

class ChartData {
public:
    ChartData() = default;
    ChartData(const ChartData&) = delete;
    ChartData& operator=(const ChartData&) = delete;

    // Every operation taking a series or category number refuses (false) numbers outside
    // 1..kMaxTableCount, and a table larger than kMaxTableSlots, without touching any table.
    bool AddSeries();
    bool AppendValue(std::int64_t series, double value);
    bool SetValue(std::int64_t series, std::int64_t category, double value);
    double GetValue(std::int64_t series, std::int64_t category) const;
    bool DeleteSeries(std::int64_t series);
    bool SetSeriesLabel(std::int64_t series, const char* text);
    bool SetCategoryLabel(std::int64_t category, const char* text);
    bool SetSeriesColor(std::int64_t series, Color color);
    // Extends the colour table with defaults up to series (as SetSeriesColor does).
    Color SeriesColor(std::int64_t series);
    // "" beyond the tables.
    const char* SeriesLabel(std::int64_t series) const;
    const char* CategoryLabel(std::int64_t category) const;

    std::uint16_t SeriesCount() const { return seriesCount_; }
    std::uint16_t CategoryCount() const { return categoryCount_; }
    std::uint16_t SeriesLabelCount() const { return seriesLabels_.Count(); }
    std::uint16_t CategoryLabelCount() const { return categoryLabels_.Count(); }
    std::uint16_t SeriesColorCount() const { return seriesColors_.Count(); }
    // Number of values held by series s (0 for a series that does not exist).
    std::uint16_t ValueCount(std::int64_t series) const;
    // The values of series s in category order, or null for a series that does not exist: for
    // loops over a whole series, which would otherwise check the numbers at every value.
    const DynArray<double>* Values(std::int64_t series) const;
    // Replacing an extreme value, or deleting a series, leaves the extremes to be found again by
    // a scan of every value: it is made here, at the next read, once, rather than at each such
    // change (a 4GL loop that keeps replacing the largest value of a full table scanned 4
    // million values per command: 18 ms each on the twin, minutes for the loop).
    double DataMax() const {
        RescanExtremes();
        return dataMax_;
    }
    double DataMin() const {
        RescanExtremes();
        return dataMin_;
    }

    // Whether the table would stay within kMaxTableSlots with at least series series and
    // categories categories.
    bool FitsTable(std::int64_t series, std::int64_t categories) const;

private:
    bool EnsureSeries(std::int64_t series);
    bool ExtendColors(std::int64_t series);
    // Takes a new value into the extremes that are still known.
    void Include(double value);
    void RescanExtremes() const;

    PtrArray<TextValue> seriesLabels_;
    DynArray<Color> seriesColors_;
    PtrArray<TextValue> categoryLabels_;
    PtrArray<DynArray<double>> seriesValues_;
    std::uint16_t seriesCount_ = 0;
    std::uint16_t categoryCount_ = 0;
    mutable double dataMax_ = kNoDataMax;
    mutable double dataMin_ = kNoDataMin;
    mutable bool maxStale_ = false;
    mutable bool minStale_ = false;
};

}  // namespace kv::chart
