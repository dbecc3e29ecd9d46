// The layout shared by the axis charts: title, legend, plot area and axis frame, axis titles,
// graduation labels, grid and axes. Line and scatter charts run the pieces in one order
// (LayoutAxisChart); the column charts call them in their own.
#pragma once

#include <string>

#include "chart/model/Chart.h"
#include "chart/render/Scaling.h"
#include "chart/render/Units.h"

namespace kv::chart {

ValueAxisSettings ValueAxisOf(const Chart& chart);
HorizontalAxisSettings HorizontalAxisOf(const Chart& chart);
// ValueToY from the frame's origin and axis minimum, with a value on the axis range's edge kept
// on the plot frame (the truncations can put the maximum one unit above it). A fractional
// minimum is kept exact (its whole part would put the bottom graduation above the plot's bottom
// line).
std::int32_t PlotY(const AxisFrame& frame, double value);
// What the plot clips drawing to: the plot with its right and bottom frame lines, so that lines
// and markers on the frame stay visible.
Rect PlotClip(const AxisFrame& frame);
// A graduation label: the fixed form, or the compact exponent form when that would be wider
// than a quarter of the area (a 301-digit label would push the plot out of the picture).
std::string ValueLabel(Chart& chart, Canvas& canvas, const Rect& area, double value,
                       char separator);
// The box of a value label right-aligned at right and centred on y, tall enough for the text.
Rect ValueLabelBox(const Rect& r, std::int32_t y, std::int32_t right, std::int32_t textHeight,
                   double unit);

// Draws the title at the top or bottom of r and takes its room out of r.
void LayoutTitle(Chart& chart, Canvas& canvas, Rect& r);
// Places the series legend at the right or left of r, draws it and takes its room out of r.
void LayoutAxisLegend(Chart& chart, Canvas& canvas, Rect& r);
// Plot area and axis frame inside r (measures labels and titles, written with separator; draws
// nothing).
AxisFrame ComputePlotArea(AxisChart& chart, Canvas& canvas, const Rect& r, char separator);
void DrawVerticalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawHorizontalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawHorizontalLabels(AxisChart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame);
void DrawValueLabels(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame,
                     char separator);
// Title, legend, plot area, axis titles, labels, grid and axes of a line or scatter chart.
AxisFrame LayoutAxisChart(AxisChart& chart, Canvas& canvas, Rect& r, char separator);

// The label loops: v = first, first + step, … while v <= last, at most kMaxGraduations times.
// A step too small to change v (against a huge value) ends the loop instead of repeating v.
template <typename Visit>
void ForEachGraduation(double first, double last, double step, Visit visit) {
    double v = first;
    for (int i = 0; i < kMaxGraduations && v <= last; ++i) {
        visit(v, i == 0);
        const double next = v + step;
        if (!(next > v)) break;
        v = next;
    }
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
