// The layout shared by the axis charts: title, legend, plot area and axis frame, axis titles,
// graduation labels, grid and axes. Line and scatter charts run the pieces in one order
// (LayoutAxisChart); the column charts call them in their own.
#pragma once

#include "chart/model/Chart.h"
#include "chart/render/Scaling.h"
#include "chart/render/Units.h"

namespace kv::chart {

ValueAxisSettings ValueAxisOf(const Chart& chart);
HorizontalAxisSettings HorizontalAxisOf(const Chart& chart);
// trunc(AxisMinimum) for the final plot height: the "whole minimum" of ValueToY.
std::int32_t WholeMinimum(const AxisFrame& frame);

// Draws the title at the top or bottom of r and takes its room out of r.
void LayoutTitle(Chart& chart, Canvas& canvas, Rect& r);
// Places the series legend at the right or left of r, draws it and takes its room out of r.
void LayoutAxisLegend(Chart& chart, Canvas& canvas, Rect& r);
// Plot area and axis frame inside r (measures labels and titles, draws nothing).
AxisFrame ComputePlotArea(AxisChart& chart, Canvas& canvas, const Rect& r);
void DrawVerticalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawHorizontalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawHorizontalLabels(AxisChart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawValueLabels(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
// Title, legend, plot area, axis titles, labels, grid and axes of a line or scatter chart.
AxisFrame LayoutAxisChart(AxisChart& chart, Canvas& canvas, Rect& r);

// The label loops: v = first, first + step, … while v <= last, at most kMaxGraduations times.
template <typename Visit>
void ForEachGraduation(double first, double last, double step, Visit visit) {
    double v = first;
    for (int i = 0; i < kMaxGraduations && v <= last; ++i, v += step) visit(v, i == 0);
}

// The horizontal positions k = first, first + step, … while k <= last (step >= 1).
template <typename Visit>
void ForEachPosition(std::int32_t first, std::int32_t last, std::int32_t step, Visit visit) {
    std::int64_t k = first;
    for (std::int64_t n = 0; n < kMaxPositions && k <= last; ++n, k += step) {
        visit(static_cast<std::int32_t>(k));
    }
}

}  // namespace kv::chart
