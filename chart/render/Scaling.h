// Value scaling and axis graduation: pure functions of the chart's range settings, its data range
// and the pixel budget. The axis chart operations of the class tree call these.
#pragma once

#include <cstdint>

#include "chart/render/Canvas.h"

namespace kv::chart {

// What the value-axis rules read from a chart.
struct ValueAxisSettings {
    double dataMin = 0.0;  // DataMinimum of the chart class
    double dataMax = 0.0;  // DataMaximum of the chart class
    bool yRangeSet = false;
    double yMin = 0.0;
    double yMax = 0.0;
    double yGraduation = 0.0;  // 0 = automatic
};

// The result of one scaling pass, held for the duration of one drawing.
struct AxisFrame {
    Rect area;  // what title and legend left of the drawing rectangle
    Rect plot;
    Point origin;
    std::int32_t first = 0;
    std::int32_t last = 0;
    // The value axis: its minimum as the first plot height gave it (the scales, the origin and
    // the base of ValueToY), its maximum at the final plot height.
    double yAxisMin = 0.0;
    double yAxisMax = 0.0;
    // The lowest value label and grid line: the axis minimum at the final plot height, which an
    // automatic step can put below yAxisMin.
    double lowestGraduation = 0.0;
    double xStep = 1.0;
    double yStep = 1.0;
    double xScale = 0.0;
    double yScale = 0.0;
    bool labelsHorizontal = true;
    // Tallest category label: the thickness of a rotated one, which decides how many fit.
    std::int32_t categoryLabelHeight = 0;
};

// What the horizontal-axis rules read from a chart.
struct HorizontalAxisSettings {
    bool xMinSet = false;
    double xMin = 0.0;
    bool xMaxSet = false;
    double xMax = 0.0;
    double xMinimum = 0.0;  // XMinimum of the chart class
    double xMaximum = 0.0;  // XMaximum of the chart class
};

double NiceStep(double low, double high, std::int32_t pixels);
double AxisMinimum(const ValueAxisSettings& s, std::int32_t pixels);
double AxisMaximum(const ValueAxisSettings& s, std::int32_t pixels);
// The value graduation step for labels and grid lines, from the axis minimum of the first call.
double ValueStep(const ValueAxisSettings& s, double axisMin, std::int32_t pixels);
// Horizontal graduation in whole positions; at least one so that the label loop always advances.
std::int32_t PositionStep(double xGraduation);

// Line and column charts number categories from 1; scatter charts start at 0 (or the negative X).
std::int32_t FirstXCategories(const HorizontalAxisSettings& s);
std::int32_t FirstXScatter(const HorizontalAxisSettings& s);
std::int32_t LastX(const HorizontalAxisSettings& s);

struct Scales {
    double xScale = 0.0;
    double yScale = 0.0;
};
// Line and scatter: positions first..last across the plot; plot.right trimmed to the last one.
Scales ComputeLineScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                         double yAxisMax);
// Column and 3D column: one slot per category.
Scales ComputeSlotScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                         double yAxisMax);

Point ComputeOrigin(const Rect& plot, std::int32_t first, double xScale, double yScale,
                    double yAxisMin, double yAxisMax);
// base is the value at the plot's bottom line when the axis starts above zero (the axis minimum);
// at or below zero the value is measured from the zero line through originY.
std::int32_t ValueToY(double value, std::int32_t originY, double yScale, double base);
std::int32_t XToPixel(double position, std::int32_t originX, double xScale, std::int32_t first);

// Width of one bar of a column chart and the spacing kept on each side of a category: the
// spacing is dropped when the bars would be thinner than 5 units.
struct ColumnBars {
    double spacing = 0.0;
    double width = 0.0;
};
ColumnBars ColumnBarWidth(double xScale, std::int32_t series, std::int32_t columnSpacing,
                          double unit);

}  // namespace kv::chart
