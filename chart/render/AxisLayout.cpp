/*
 * Divides the drawing rectangle of an axis chart between title, legend, labels and plot, and draws
 * what surrounds the data. Control passes down a shrinking rectangle: the title and the legend
 * each cut their strip off r, ComputePlotArea turns the rest into an AxisFrame, and the drawing
 * functions read that frame without changing it. So r must have lost title and legend before the
 * frame is computed, and the frame must exist before titles, labels, grid or axes are drawn. Text
 * is measured in the canvas's current font, which the measuring and drawing functions set first
 * and leave set.
 */
#include "chart/render/AxisLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "chart/render/Format.h"
#include "chart/render/Style.h"
#include "chart/render/Text.h"

namespace kv::chart {

// Copies the chart's range and graduation settings beside its data range, so that the scaling
// functions need no chart. The fixed limits are copied even when yRangeSet is false.
ValueAxisSettings ValueAxisOf(const Chart& chart) {
    const DisplaySettings& c = chart.current;
    ValueAxisSettings s;
    // Infinite values are drawn as the largest finite ones: an infinite axis end has no scale.
    s.dataMin = std::clamp(chart.DataMinimum(), -DBL_MAX, DBL_MAX);
    s.dataMax = std::clamp(chart.DataMaximum(), -DBL_MAX, DBL_MAX);
    s.yRangeSet = c.yRangeSet != 0;
    s.yMin = c.yMin;
    s.yMax = c.yMax;
    s.yGraduation = c.yGraduation;
    return s;
}

HorizontalAxisSettings HorizontalAxisOf(const Chart& chart) {
    const DisplaySettings& c = chart.current;
    HorizontalAxisSettings s;
    s.xMinSet = c.xMinSet != 0;
    s.xMin = c.xMin;
    s.xMaxSet = c.xMaxSet != 0;
    s.xMax = c.xMax;
    s.xMinimum = chart.XMinimum();
    s.xMaximum = chart.XMaximum();
    return s;
}

// Only a value inside the axis range is pulled onto the frame: with plot.top at 20, a maximum that
// truncates to y = 19 becomes 20. A value beyond the range keeps its y outside the plot, so a line
// towards it keeps its slope and has to be cut by clipping.
std::int32_t PlotY(const AxisFrame& f, double value) {
    const std::int32_t y = ValueToY(value, f.origin.y, f.yScale, f.yAxisMin);
    if (y < f.plot.top && value <= f.yAxisMax) return f.plot.top;
    if (y > f.plot.bottom && value >= f.yAxisMin) return f.plot.bottom;
    return y;
}

// A clip's right and bottom edges are exclusive, hence the one unit more: a frame line at x = 300
// needs a clip that ends at 301. The sum is made in 64 bits because the edge may already be the
// largest 32-bit number.
Rect PlotClip(const AxisFrame& f) {
    return Rect{f.plot.left, f.plot.top, Clamp32(static_cast<std::int64_t>(f.plot.right) + 1),
                Clamp32(static_cast<std::int64_t>(f.plot.bottom) + 1)};
}

// Measures in the current font, so the caller must have set the label font. WidestValueLabel and
// DrawValueLabels both pass the frame's area, which makes them choose the same form; with
// different areas the reserved width could be too small for the label drawn.
std::string ValueLabel(Chart& chart, Canvas& canvas, const Rect& area, double value,
                       char separator) {
    std::string text = FormatValue(value, separator);
    // Short labels always fit; only long ones are measured.
    constexpr std::size_t kAlwaysFits = 6;
    if (text.size() <= kAlwaysFits) return text;
    if (MeasureText(canvas, text, chart.unit).cx <= area.Width() / 4) return text;
    return FormatCompact(value, separator);
}

// The + 1 makes up for the integer division: a text 15 high gives half = 8 and a box of 16, one 16
// high gives 9 and 18. A right edge left of r is moved to r.left, so the box never has a negative
// width.
Rect ValueLabelBox(const Rect& r, std::int32_t y, std::int32_t right, std::int32_t textHeight,
                   double unit) {
    // The box is centred on the tick so that the lowest label is drawn whole, not cut at the
    // plot's bottom line.
    const std::int32_t half =
        std::max(Units(kChartStyle.valueLabelHalfHeight, unit), textHeight / 2 + 1);
    return Rect{r.left, Clamp32(static_cast<std::int64_t>(y) - half), std::max(right, r.left),
                Clamp32(static_cast<std::int64_t>(y) + half)};
}

// Any position other than top or bottom leaves r whole and draws nothing. The min and max keep the
// strip inside r: if margin and text need 30 units of an r only 20 high, the title takes the 20
// and r is left with no height.
void LayoutTitle(Chart& chart, Canvas& canvas, Rect& r) {
    const std::int32_t position = chart.current.titlePosition;
    if (position != kTitleTop && position != kTitleBottom) return;
    UseTextStyle(canvas, chart.titleFont, chart.titleColor);
    const char* title = chart.current.title.Text();
    const std::int32_t h = MeasureText(canvas, title, chart.unit).cy;
    const std::int32_t margin = Units(kChartStyle.titleMargin, chart.unit);
    Rect box = r;
    if (position == kTitleTop) {
        box.bottom = std::min(r.top + margin + h, r.bottom);
        DrawTextInBox(canvas, title, box, kAnchorTopCentre, false, chart.unit);
        r.top = box.bottom;
    } else {
        box.top = std::max(r.bottom - h - margin, r.top);
        DrawTextInBox(canvas, title, box, kAnchorTopCentre, false, chart.unit);
        r.bottom = box.top;
    }
}

namespace {

// Series are numbered from 1. Without series the result is 0, and the legend then gets only its
// reserve for key and margins.
std::int32_t WidestSeriesLabel(Chart& chart, Canvas& canvas) {
    canvas.SetFont(chart.legendFont);
    std::int32_t widest = 0;
    for (std::int64_t s = 1; s <= chart.data.SeriesCount(); ++s) {
        widest = std::max(widest, MeasureText(canvas, chart.SeriesLabel(s), chart.unit).cx);
    }
    return widest;
}

}  // namespace

void LayoutAxisLegend(Chart& chart, Canvas& canvas, Rect& r) {
    const std::int32_t position = chart.current.legendPosition;
    if (position != kLegendRight && position != kLegendLeft) return;
    const double unit = chart.unit;
    const std::int32_t n = chart.data.SeriesCount();
    const std::int32_t w = WidestSeriesLabel(chart, canvas);
    Rect legend = r;
    const ChartStyle& style = kChartStyle;
    // One row more than there are series is counted. If the rows fit, the legend is centred: 3
    // series with rows of 20 units take 80 of a height of 400 and start 160 below r.top. Otherwise
    // the legend keeps the full height of r.
    if (r.Height() > (n + 1) * (style.legendRowHeight * unit + style.legendFitSlack)) {
        const std::int32_t height = Trunc((n + 1) * style.legendRowHeight * unit);
        legend.top = r.top + (r.Height() - height) / 2;
        legend.bottom = legend.top + height;
    }
    const std::int32_t keyAndMargins = LegendReserve(unit);
    if (position == kLegendRight) {
        legend.left = r.right - w - keyAndMargins;
        if (legend.left < 1) legend.left = 0;
        legend.right = r.right;
        // The legend gets at most half the width: in an r from 0 to 600, one that needs 400 has
        // its left edge moved from 200 to 300. This also replaces the 0 set above for a legend too
        // wide for the picture.
        if (legend.Width() > r.Width() / 2)
            legend.left = std::min(r.left + r.Width() / 2, legend.right);
        chart.DrawLegend(canvas, legend);
        r.right = legend.left;
    } else {
        legend.left = r.left;
        legend.right = std::min(r.left + keyAndMargins + w, r.right);
        if (legend.Width() > r.Width() / 2) legend.right = r.left + r.Width() / 2;
        chart.DrawLegend(canvas, legend);
        r.left = legend.right;
    }
}

namespace {

// Width and height are maximised separately and may come from different labels; the height matters
// once the labels are rotated, as it is then their thickness along the axis.
Size WidestCategoryLabel(Chart& chart, Canvas& canvas) {
    canvas.SetFont(chart.labelFont);
    Size widest;
    for (std::int64_t k = 1; k <= chart.data.CategoryLabelCount(); ++k) {
        const Size s = MeasureText(canvas, chart.CategoryLabel(k), chart.unit);
        widest.cx = std::max(widest.cx, s.cx);
        widest.cy = std::max(widest.cy, s.cy);
    }
    return widest;
}

// Room for the horizontal labels below the plot, and whether they fit side by side.
void ReserveHorizontalLabels(AxisChart& chart, Canvas& canvas, AxisFrame& f) {
    const Size widest = WidestCategoryLabel(chart, canvas);
    const std::int32_t w = widest.cx + Units(kChartStyle.labelPadding, chart.unit);
    const std::int32_t h = widest.cy + Units(kChartStyle.labelPadding, chart.unit);
    // Compares with the distance between graduations: at xScale 30 and xStep 2 a padded width of
    // 55 fits into 60, while 65 makes the labels rotated and their width the height to reserve.
    // xScale is still the provisional one, from before the value labels narrow the plot.
    f.labelsHorizontal = w < f.xScale * f.xStep;
    f.categoryLabelHeight = widest.cy;
    const std::int32_t needed = f.labelsHorizontal ? h : w;
    // The labels hang from the zero line, not from the plot's bottom, so a negative part of the
    // axis can hold them. With yAxisMin = -50 and yScale = 2 there are 100 units below zero;
    // labels that need 40 then cost the plot no height.
    const std::int64_t belowZero =
        std::abs(static_cast<std::int64_t>(Trunc(f.yAxisMin * f.yScale)));
    if (f.yAxisMin < 0.0 && belowZero >= needed) return;
    f.plot.bottom -= needed;
}

// Serves both axis titles: for the horizontal one the result is taken off the plot's bottom, for
// the vertical one, whose text runs upwards, off its left side.
std::int32_t TitleHeight(Chart& chart, Canvas& canvas, const TextValue& title) {
    canvas.SetFont(chart.axisTitleFont);
    return MeasureText(canvas, title.Text(), chart.unit).cy +
           Units(kChartStyle.axisTitlePadding, chart.unit);
}

// Walks the graduations from yAxisMin, as lowestGraduation is not known yet. yStep must be set
// before the call.
std::int32_t WidestValueLabel(Chart& chart, Canvas& canvas, const AxisFrame& f, char separator) {
    canvas.SetFont(chart.labelFont);
    std::int32_t widest = 0;
    ForEachGraduation(f.yAxisMin, f.yAxisMax, f.yStep, [&](double v, bool) {
        widest = std::max(
            widest,
            MeasureText(canvas, ValueLabel(chart, canvas, f.area, v, separator), chart.unit).cx);
    });
    return widest;
}

}  // namespace

// Works in two passes, because the axis range depends on the plot's height and that height on the
// labels, whose fit depends on the scale. The first pass uses the full height to get provisional
// scales; the margins are then taken off, and range, scales and origin are computed again from
// what is left.
AxisFrame ComputePlotArea(AxisChart& chart, Canvas& canvas, const Rect& r, char separator) {
    AxisFrame f;
    f.area = r;
    f.plot = r;
    f.plot.top += Units(kChartStyle.plotTopMargin, chart.unit);
    // Read from the chart once: its data range is a scan over every value.
    const ValueAxisSettings valueAxis = ValueAxisOf(chart);
    f.first = chart.FirstX();
    f.last = chart.LastX();
    const std::int32_t h = f.plot.Height();
    f.yAxisMin = AxisMinimum(valueAxis, h);
    f.yAxisMax = AxisMaximum(valueAxis, h);
    // A graduation of 0 stands for one label per position.
    f.xStep = chart.current.xGraduation == 0.0 ? 1.0 : chart.current.xGraduation;
    chart.ComputeScales(f.plot, f.first, f.last, f.yAxisMin, f.yAxisMax, f.xScale, f.yScale);
    ReserveHorizontalLabels(chart, canvas, f);
    f.plot.bottom -= TitleHeight(chart, canvas, chart.current.xAxisTitle);
    const std::int32_t reduced = f.plot.Height();
    // Needs the reduced height, and has to come before the value labels are measured, since it
    // decides which values are labelled.
    f.yStep = ValueStep(valueAxis, f.yAxisMin, reduced);
    f.plot.left += WidestValueLabel(chart, canvas, f, separator);
    f.plot.left += TitleHeight(chart, canvas, chart.current.yAxisTitle);
    f.plot.right -= Trunc(f.xScale / 2);
    // Nothing below changes the plot's height: this is the final one.
    f.yAxisMax = AxisMaximum(valueAxis, reduced);
    // yAxisMin stays as the first pass found it; only the first labelled value is worked out for
    // the reduced height, so the two can differ.
    f.lowestGraduation = AxisMinimum(valueAxis, reduced);
    // Left, right and bottom edges have moved since the first call, so the provisional scales no
    // longer match the plot; the origin is derived from the new ones.
    chart.ComputeScales(f.plot, f.first, f.last, f.yAxisMin, f.yAxisMax, f.xScale, f.yScale);
    f.origin = ComputeOrigin(f.plot, f.first, f.xScale, f.yScale, f.yAxisMin, f.yAxisMax);
    return f;
}

// The box is the column left of the plot, which the value labels share; the title keeps to its
// left edge. It is centred on the height of r, not on that of the plot.
void DrawVerticalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame) {
    UseTextStyle(canvas, chart.axisTitleFont, chart.axisTitleColor);
    const Rect box{r.left, r.top, frame.plot.left, r.bottom};
    DrawTextInBox(canvas, chart.current.yAxisTitle.Text(), box, kAnchorMiddleLeft, true,
                  chart.unit);
}

// The box reaches down to r.bottom and the text sits at its lower edge, in the strip
// ComputePlotArea took off below the category labels.
void DrawHorizontalAxisTitle(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& frame) {
    UseTextStyle(canvas, chart.axisTitleFont, chart.axisTitleColor);
    const Rect box{r.left, frame.plot.top, r.right, r.bottom};
    DrawTextInBox(canvas, chart.current.xAxisTitle.Text(), box, kAnchorBottomCentre, false,
                  chart.unit);
}

namespace {

// Rotated labels thicker than their slot would overlap: then only every n-th position is
// labelled, n the fewest slots that hold one label.
std::int32_t LabelledPositionStep(const AxisFrame& f) {
    const std::int32_t step = PositionStep(f.xStep);
    const double slot = f.xScale * step;
    // The test also stops a slot that is zero or not a number, which must not reach the division.
    // With a slot of 4 and labels 15 thick, 15 / 4 = 3.75 is rounded up, and every fourth step is
    // labelled.
    if (f.labelsHorizontal || !(slot > 0.0) || slot >= f.categoryLabelHeight) return step;
    const double every = std::ceil(f.categoryLabelHeight / slot);
    return Clamp32(static_cast<std::int64_t>(step) * Trunc(every));
}

}  // namespace

void DrawHorizontalLabels(AxisChart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f) {
    UseTextStyle(canvas, chart.labelFont, chart.labelColor);
    // A position without a label gets its mark (tick or grid line) only. Without any label every
    // position is marked, and with more positions than the plot has pixels many marks fall on the
    // one just drawn: with more than kManyShapes positions such a mark is drawn once. (A scatter
    // chart's labels are its numbers.)
    const std::int32_t step = LabelledPositionStep(f);
    // Subtracted in 64 bits, since positions from -2,000,000,000 to 2,000,000,000 span more than a
    // 32-bit integer holds.
    const bool many = (static_cast<std::int64_t>(f.last) - f.first) / step > kManyShapes;
    const bool numbered = chart.Type() == kTypeScatter;
    Rect previous;
    // False at the start because previous holds no drawn box yet; the scatter test below excludes
    // the first position for the same reason.
    bool previousBare = false;
    ForEachPosition(f.first, f.last, step, [&](std::int32_t k) {
        const Rect box{XToPixel(k, f.origin.x, f.xScale, f.first), f.origin.y,
                       XToPixel(k + f.xStep, f.origin.x, f.xScale, f.first), r.bottom};
        const bool bare = many && !numbered && *chart.CategoryLabel(k) == '\0';
        // Both marks must be bare: a label is drawn even if its box equals the last one, and so is
        // the first bare mark after a label.
        if (bare && previousBare && box == previous) return;
        // A scatter's number in the box of the one before it would be written over that one:
        // of a run of them (an axis squeezed to nothing), only the first is written.
        if (many && numbered && k != f.first && box == previous) return;
        previous = box;
        previousBare = bare;
        chart.DrawCategoryLabel(canvas, k, box, f.plot.top, f.plot.bottom, f.labelsHorizontal);
    });
}

void DrawValueLabels(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f,
                     char separator) {
    UseTextStyle(canvas, chart.labelFont, chart.labelColor);
    const double unit = chart.unit;
    ForEachGraduation(f.lowestGraduation, f.yAxisMax, f.yStep, [&](double v, bool first) {
        const std::int32_t y = PlotY(f, v);
        // The lowest graduation gets a tick even with the grid on; DrawAxes rules the plot's
        // bottom edge itself.
        if (chart.current.horizontalGrid && !first) {
            PenScope grey(canvas, GridPen());
            canvas.MoveTo({f.plot.left, y});
            canvas.LineTo({f.plot.right, y});
        } else {
            canvas.MoveTo({f.origin.x, y});
            canvas.LineTo({f.origin.x + Units(kChartStyle.tickLength, unit), y});
        }
        const std::string text = ValueLabel(chart, canvas, f.area, v, separator);
        // The label ends one scaled unit left of the value axis, wherever the origin puts that
        // axis.
        const Rect box =
            ValueLabelBox(r, y, f.origin.x - Trunc(unit), MeasureText(canvas, text, unit).cy, unit);
        DrawTextInBox(canvas, text, box, kAnchorMiddleRight, false, unit);
    });
}

void AxisChart::DrawAxes(Canvas& canvas, const AxisFrame& f) {
    const Rect& p = f.plot;
    if (current.horizontalGrid || current.verticalGrid) {
        PenScope grey(canvas, GridPen());
        canvas.MoveTo({p.left, p.top});
        canvas.LineTo({p.right, p.top});
        canvas.LineTo({p.right, p.bottom});
        canvas.LineTo({p.left, p.bottom});
        canvas.LineTo({p.left, p.top});
    }
    // The axes follow the grey frame so that they stay on top where both share an edge.
    canvas.MoveTo({f.origin.x, p.bottom});
    canvas.LineTo({f.origin.x, p.top});
    canvas.MoveTo({p.left, f.origin.y});
    // GDI leaves out the end point of a line, so the extra unit is what makes the axis cover the
    // frame's right-hand column.
    canvas.LineTo({p.right + 1, f.origin.y});
}

AxisFrame LayoutAxisChart(AxisChart& chart, Canvas& canvas, Rect& r, char separator) {
    // The caller's r is overwritten, not read. On return it holds the area left after title and
    // legend, which still includes the axis titles and labels; the plot itself is in the returned
    // frame.
    r = canvas.DrawingRect();
    LayoutTitle(chart, canvas, r);
    LayoutAxisLegend(chart, canvas, r);
    const AxisFrame frame = ComputePlotArea(chart, canvas, r, separator);
    DrawVerticalAxisTitle(chart, canvas, r, frame);
    DrawHorizontalAxisTitle(chart, canvas, r, frame);
    DrawHorizontalLabels(chart, canvas, r, frame);
    DrawValueLabels(chart, canvas, r, frame, separator);
    chart.DrawAxes(canvas, frame);
    return frame;
}

}  // namespace kv::chart
