// The per-class data operations of the chart tree: pie angles and pull-outs, the scatter pairs,
// and the axis charts' answers to the pie operations.
#include <algorithm>
#include <cstdlib>

#include "chart/model/Chart.h"

namespace kv::chart {

void AxisChart::SetStartAngle(std::int32_t) {}

std::int32_t AxisChart::GetStartAngle() const {
    return 0;
}

void AxisChart::SetPullOut(std::int64_t, std::int32_t) {}

std::int32_t AxisChart::GetPullOut(std::int64_t) const {
    return 0;
}

namespace {

// The angle round trip must truncate exactly as double arithmetic does (3 degrees come back as
// 2): on the 32-bit x87 unit intermediates carry extra precision unless stored as doubles.
double RoundedToDouble(double value) {
    volatile double stored = value;
    return stored;
}

}  // namespace

void PieChart::Refresh() {
    if (settingsChanged) {
        pullOuts.Clear();
        for (std::int32_t amount : pendingPullOuts) pullOuts.Append(amount);
    }
    Chart::Refresh();
}

void PieChart::SetStartAngle(std::int32_t degrees) {
    // Adding 360 until non-negative is the same as taking the positive remainder.
    std::int32_t d = degrees % 360;
    if (d < 0) d += 360;
    startAngle = RoundedToDouble(d / 360.0) * kFullTurn;
}

std::int32_t PieChart::GetStartAngle() const {
    return static_cast<std::int32_t>(
        RoundedToDouble(RoundedToDouble(startAngle * 360.0) / kFullTurn));
}

void PieChart::SetPullOut(std::int64_t sector, std::int32_t amount) {
    if (!IsTableNumber(sector)) {
        errorCode = kErrorDataOverflow;
        return;
    }
    std::int32_t a = amount == INT32_MIN ? 100 : std::min(std::abs(amount), 100);
    while (pendingPullOuts.Count() < sector) {
        if (!pendingPullOuts.Append(0)) return;
    }
    *pendingPullOuts.Element(sector) = a;
    settingsChanged = 1;
}

std::int32_t PieChart::GetPullOut(std::int64_t sector) const {
    const std::int32_t* amount = pullOuts.Element(sector);
    return amount ? *amount : 0;
}

namespace {

// Store series 2n - 1 of scatter series n; 0 (refused by the store) when out of range.
std::int64_t XSeriesOf(std::int64_t series) {
    return IsTableNumber(series) ? 2 * series - 1 : 0;
}

// Largest (or smallest) value of the store series first, first + 2, ...
double ScanEveryOther(const ChartData& data, std::int64_t first, bool largest) {
    double result = largest ? kNoDataMax : kNoDataMin;
    for (std::int64_t s = first; s <= data.SeriesCount(); s += 2) {
        for (double v : *data.Values(s))
            result = largest ? std::max(result, v) : std::min(result, v);
    }
    return result;
}

}  // namespace

bool ScatterChart::SetSeriesLabel(std::int64_t series, const char* text) {
    return Chart::SetSeriesLabel(XSeriesOf(series), text);
}

bool ScatterChart::SetSeriesColor(std::int64_t series, Color color) {
    return Chart::SetSeriesColor(XSeriesOf(series), color);
}

double ScatterChart::XMaximum() const {
    return ScanEveryOther(data, 1, true);
}

double ScatterChart::XMinimum() const {
    return ScanEveryOther(data, 1, false);
}

double ScatterChart::DataMaximum() const {
    return ScanEveryOther(data, 2, true);
}

double ScatterChart::DataMinimum() const {
    return ScanEveryOther(data, 2, false);
}

std::unique_ptr<Chart> MakeChart(std::int32_t type) {
    switch (type) {
        case kTypePie:
            return std::make_unique<PieChart>();
        case kTypeColumn:
            return std::make_unique<ColumnChart>();
        case kTypePie3D:
            return std::make_unique<Pie3DChart>();
        case kTypeColumn3D:
            return std::make_unique<Column3DChart>();
        case kTypeScatter:
            return std::make_unique<ScatterChart>();
        default:
            return std::make_unique<LineChart>();
    }
}

}  // namespace kv::chart
