// Placeholder definitions of the drawing operations, so that everything linking kv_chart links
// while the renderers are written.
#include "chart/model/Chart.h"
#include "chart/render/Scaling.h"

namespace kv::chart {

// The drawing operations here have empty bodies, so calling one leaves the canvas untouched and
// reports nothing through errorCode. The code that does compute is the scale methods, which hand
// their arguments to a shared helper and copy its result into the caller's two references, and the
// position range, which is empty unless a chart type supplies its own bounds.
void Chart::DrawLegend(Canvas&, const Rect&) {}
void Chart::DrawLegendKey(Canvas&, std::int32_t, const Rect&) {}

void AxisChart::DrawCategoryLabel(Canvas&, std::int32_t, const Rect&, std::int32_t, std::int32_t,
                                  bool) {}
void AxisChart::ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                              double yAxisMax, double& xScale, double& yScale) {
    // The helper returns both scales together; xScale and yScale are pure outputs, overwritten
    // whatever they held before.
    const Scales s = ComputeLineScales(plot, first, last, yAxisMin, yAxisMax);
    xScale = s.xScale;
    yScale = s.yScale;
}
std::int32_t AxisChart::FirstX() {
    return 1;
}
std::int32_t AxisChart::LastX() {
    // One below FirstX, so the inclusive range 1 to 0 holds no position: last - first + 1 = 0 - 1
    // + 1 = 0, and a loop over it ends before its first step.
    return 0;
}
void AxisChart::DrawAxes(Canvas&, const AxisFrame&) {}

void LineChart::Draw(Canvas&) {}
void LineChart::DrawXLabel(Canvas&, const AxisFrame&, std::int32_t, const Rect&) {}

void ScatterChart::Draw(Canvas&) {}
void ScatterChart::DrawLegend(Canvas&, const Rect&) {}
void ScatterChart::DrawCategoryLabel(Canvas&, std::int32_t, const Rect&, std::int32_t, std::int32_t,
                                     bool) {}
std::int32_t ScatterChart::FirstX() {
    // One lower than the axis default of 1, so position 0 counts as part of the range once the
    // last position is 0 or more.
    return 0;
}

void ColumnChart::Draw(Canvas&) {}
void ColumnChart::DrawLegendKey(Canvas&, std::int32_t, const Rect&) {}
void ColumnChart::DrawCategoryLabel(Canvas&, std::int32_t, const Rect&, std::int32_t, std::int32_t,
                                    bool) {}
void ColumnChart::ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                                double yAxisMax, double& xScale, double& yScale) {
    // Columns take slot scales instead of the line scales of AxisChart, because a category's bars
    // fill a width along the axis and do not sit on a single point.
    const Scales s = ComputeSlotScales(plot, first, last, yAxisMin, yAxisMax);
    xScale = s.xScale;
    yScale = s.yScale;
}

void Column3DChart::Draw(Canvas&) {}
void Column3DChart::DrawCategoryLabel(Canvas&, std::int32_t, const Rect&, std::int32_t,
                                      std::int32_t, bool) {}
void Column3DChart::DrawValueWall(Canvas&, const AxisFrame&) {}
void Column3DChart::DrawBackFrame(Canvas&, const AxisFrame&) {}

void PieChart::Draw(Canvas&) {}
void PieChart::DrawLegend(Canvas&, const Rect&) {}
void PieChart::DrawPie(Canvas&, const Rect&, double) {}
void Pie3DChart::DrawPie(Canvas&, const Rect&, double) {}

}  // namespace kv::chart
