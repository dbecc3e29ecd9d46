// grType (and the popup menu's type list): a chart changes class by being copied into a new
// object of the new class, which then takes the old one's place.
#include <algorithm>

#include "chart/model/Font.h"
#include "chart/model/Output.h"
#include "chart/model/Registry.h"

namespace kv::chart {

namespace {

void CopyIdentityAndSettings(const Chart& from, Chart& to) {
    to.instance = from.instance;
    to.module = from.module;
    to.name = from.name;
    to.pending = from.pending;
    to.current = from.current;
    to.showValue = from.showValue;
    to.showPercent = from.showPercent;
    to.showLabel = from.showLabel;
    to.titleFont = CopyFont(from.titleFont);
    to.axisTitleFont = CopyFont(from.axisTitleFont);
    to.legendFont = CopyFont(from.legendFont);
    to.labelFont = CopyFont(from.labelFont);
    to.titleColor = from.titleColor;
    to.axisTitleColor = from.axisTitleColor;
    to.legendColor = from.legendColor;
    to.labelColor = from.labelColor;
    to.smooth = from.smooth;
}

// Every series of the new chart ends up with categoryCount values (short ones filled with 0.0).
void CopyData(Chart& from, Chart& to) {
    ChartData& data = from.data;
    for (std::int64_t s = 1; s <= data.SeriesCount(); ++s) {
        for (std::int64_t k = 1; k <= data.CategoryCount(); ++k) {
            to.SetValue(s, k, data.GetValue(s, k));
        }
    }
    for (std::int64_t i = 1; i <= data.SeriesLabelCount(); ++i) {
        to.data.SetSeriesLabel(i, data.SeriesLabel(i));
    }
    std::int64_t colors =
        std::max({data.SeriesCount(), data.CategoryCount(), data.SeriesColorCount()});
    for (std::int64_t i = 1; i <= colors; ++i) to.data.SetSeriesColor(i, data.SeriesColor(i));
    for (std::int64_t k = 1; k <= data.CategoryLabelCount(); ++k) {
        to.data.SetCategoryLabel(k, data.CategoryLabel(k));
    }
    for (std::int64_t k = 1; k <= data.CategoryCount(); ++k) to.SetPullOut(k, from.GetPullOut(k));
}

// The settings the setters carry over are read from `pending`: it equals `current` once the
// chart has been drawn, and holds the host's latest choice when it has not.
void CopyOptions(const Chart& from, Chart& to) {
    to.frenchMenu.CopyFrom(from.frenchMenu);
    to.englishMenu.CopyFrom(from.englishMenu);
    const DisplaySettings& settings = from.pending;
    to.SetVerticalGrid(settings.verticalGrid);
    to.SetHorizontalGrid(settings.horizontalGrid);
    to.SetXAxisTitle(settings.xAxisTitle.Get());
    to.SetYAxisTitle(settings.yAxisTitle.Get());
    to.SetYGraduation(settings.yGraduation);
    to.SetXGraduation(settings.xGraduation);
    to.SetColumnSpacing(settings.columnSpacing);
    to.SetRelief(settings.relief);
    to.language = from.language;
    to.menuEnabled = from.menuEnabled;
    to.SetPointSize(settings.pointSize);
    to.SetLinkPoints(settings.linkPoints);
    to.SetStartAngle(from.GetStartAngle());
}

}  // namespace

Chart* ChangeType(ChartModule& module, Chart& chart, std::int32_t type) {
    std::unique_ptr<Chart> made = MakeChart(type);
    Chart& next = *made;
    CopyIdentityAndSettings(chart, next);
    CopyData(chart, next);
    CopyOptions(chart, next);
    std::uint16_t number =
        module.charts.Find([&](const std::unique_ptr<Chart>& c) { return c.get() == &chart; });
    std::unique_ptr<Chart>* place = module.charts.Element(number);
    if (place == nullptr) return nullptr;
    place->swap(made);  // `made` now holds the old object
    made.reset();
    DestinationOf(next).MoveLink(next);
    next.MarkChanged();
    return &next;
}

}  // namespace kv::chart
