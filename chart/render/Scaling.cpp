#include "chart/render/Scaling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/render/Style.h"
#include "chart/render/Units.h"

namespace kv::chart {

double NiceStep(double low, double high, std::int32_t pixels) {
    double d = high - low;
    if (d == 0.0) return 0.1;
    // Callers pass low <= high; huge or reversed data must still give a finite positive step.
    if (!std::isfinite(d)) d = DBL_MAX;
    d = std::fabs(d);
    const double spacing = kChartStyle.leastTickSpacing;
    double s = std::pow(10.0, std::floor(std::log10(d)));
    if (d / s <= 2.0 && (s / (d * 5.0)) * pixels > spacing) s = s / 5.0;
    if (d / s <= 5.0 && (s / (d * 2.0)) * pixels > spacing) s = s / 2.0;
    double n = std::ceil(d / s);
    if (pixels / n <= spacing && n >= 2.0) s = s * 2.0;
    n = std::ceil(d / s);
    if (pixels / n <= spacing && n >= 2.0) s = s * 5.0;
    return std::isfinite(s) ? s : DBL_MAX;
}

namespace {

// Rounding a value out to a whole step can overflow near the largest double; the value itself
// is then the axis end (an infinite end would make every graduation label "-inf").
double FiniteOr(double rounded, double value) {
    return std::isfinite(rounded) ? rounded : value;
}

}  // namespace

double AxisMinimum(const ValueAxisSettings& s, std::int32_t pixels) {
    if (s.yRangeSet) return s.yMin;
    const double v = s.dataMin;
    if (v >= 0.0) return 0.0;
    if (s.yGraduation == 0.0) {
        const double step = NiceStep(v, s.dataMax, pixels);
        return FiniteOr(-(std::ceil(std::fabs(v) / step) * step), v);
    }
    return FiniteOr(std::floor(v / s.yGraduation) * s.yGraduation, v);
}

double AxisMaximum(const ValueAxisSettings& s, std::int32_t pixels) {
    double m = s.dataMax < 0.0 ? 0.0 : s.dataMax;
    if (s.yRangeSet && s.yMin < s.yMax) return s.yMax;
    if (s.yRangeSet) {
        if (m != 0.0) return m;
        // A forced empty range with nothing above zero: one automatic step above its minimum.
        const double step = s.yGraduation != 0.0
                                ? s.yGraduation
                                : NiceStep(std::min(s.yMin, m), std::max(s.yMin, m), pixels);
        return s.yMin + step;
    }
    const double step =
        s.yGraduation != 0.0 ? s.yGraduation : NiceStep(AxisMinimum(s, pixels), m, pixels);
    const double rounded = FiniteOr(std::ceil(m / step) * step, m);
    return rounded == 0.0 ? step : rounded;
}

double ValueStep(const ValueAxisSettings& s, double axisMin, std::int32_t pixels) {
    if (s.yGraduation != 0.0) return s.yGraduation;
    return NiceStep(axisMin, AxisMaximum(s, pixels), pixels);
}

std::int32_t PositionStep(double xGraduation) {
    const std::int32_t step = Trunc(xGraduation == 0.0 ? 1.0 : xGraduation);
    return step < 1 ? 1 : step;
}

std::int32_t FirstXCategories(const HorizontalAxisSettings& s) {
    if (s.xMinSet) return Trunc(s.xMin);
    return s.xMinimum >= 0.0 ? 1 : Trunc(s.xMinimum);
}

std::int32_t FirstXScatter(const HorizontalAxisSettings& s) {
    if (s.xMinSet) return Trunc(s.xMin);
    return s.xMinimum >= 0.0 ? 0 : Trunc(s.xMinimum);
}

std::int32_t LastX(const HorizontalAxisSettings& s) {
    if (s.xMaxSet && s.xMax > s.xMin) return Trunc(s.xMax);
    return Trunc(s.xMaximum);
}

namespace {

double ValueScale(const Rect& plot, double yAxisMin, double yAxisMax) {
    const double height = static_cast<double>(plot.bottom) - plot.top;
    const double range = yAxisMax - yAxisMin;
    if (range == 0.0) return 0.0;
    // An axis from near minus to near plus the largest double is wider than a double holds:
    // halves keep the scale finite instead of flattening every value onto the zero line.
    if (std::isinf(range)) return height / (yAxisMax / 2 - yAxisMin / 2) / 2;
    // A range of a few denormals has no finite scale; it is drawn flat rather than off the page.
    const double scale = height / range;
    return std::isfinite(scale) ? scale : 0.0;
}

}  // namespace

Scales ComputeLineScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                         double yAxisMax) {
    const double positions = static_cast<double>(last) - first;
    Scales s;
    s.xScale = positions == 0.0 ? 0.0 : (static_cast<double>(plot.right) - plot.left) / positions;
    s.yScale = ValueScale(plot, yAxisMin, yAxisMax);
    plot.right = Clamp32(static_cast<std::int64_t>(plot.left) + Trunc(positions * s.xScale));
    return s;
}

Scales ComputeSlotScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                         double yAxisMax) {
    // The zero checks also guard this variant: a forced range can make the value range empty,
    // and a forced start after the last category can leave no slot.
    const double slots = static_cast<double>(last) + 1.0 - first;
    Scales s;
    s.xScale = slots == 0.0 ? 0.0 : (static_cast<double>(plot.right) - plot.left) / slots;
    s.yScale = ValueScale(plot, yAxisMin, yAxisMax);
    plot.right = Clamp32(static_cast<std::int64_t>(plot.left) + Trunc(slots * s.xScale));
    return s;
}

Point ComputeOrigin(const Rect& plot, std::int32_t first, double xScale, double yScale,
                    double yAxisMin, double yAxisMax) {
    Point origin;
    origin.x = first < 0 ? Clamp32(static_cast<std::int64_t>(plot.left) +
                                   Trunc(-static_cast<double>(first) * xScale))
                         : plot.left;
    const double rise = yAxisMin <= 0.0 ? yAxisMax * yScale : (yAxisMax - yAxisMin) * yScale;
    origin.y = Clamp32(static_cast<std::int64_t>(plot.top) + Trunc(rise));
    return origin;
}

std::int32_t ValueToY(double value, std::int32_t originY, double yScale, double base) {
    if (!(base > 0.0)) return Trunc(originY - value * yScale);
    return Trunc(originY - (value - base) * yScale);
}

std::int32_t XToPixel(double position, std::int32_t originX, double xScale, std::int32_t first) {
    if (first < 0) return Trunc(position * xScale + originX);
    return Trunc((position - first) * xScale + originX);
}

ColumnBars ColumnBarWidth(double xScale, std::int32_t series, std::int32_t columnSpacing,
                          double unit) {
    ColumnBars bars;
    if (series <= 0) return bars;
    bars.spacing = columnSpacing;
    bars.width = (xScale - 2 * bars.spacing * unit) / series;
    if (bars.width < kChartStyle.leastBarWidth) {
        bars.spacing = 0;
        bars.width = xScale / series;
    }
    return bars;
}

}  // namespace kv::chart
