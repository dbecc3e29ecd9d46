// Axis-chart scaling operations, and the line and scatter renderers.
#include <algorithm>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Clipping.h"
#include "chart/render/Format.h"
#include "chart/render/Text.h"

namespace kv::chart {

void AxisChart::ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                              double yAxisMax, double& xScale, double& yScale) {
    const Scales s = ComputeLineScales(plot, first, last, yAxisMin, yAxisMax);
    xScale = s.xScale;
    yScale = s.yScale;
}

std::int32_t AxisChart::FirstX() {
    return FirstXCategories(HorizontalAxisOf(*this));
}
std::int32_t AxisChart::LastX() {
    return kv::chart::LastX(HorizontalAxisOf(*this));
}
std::int32_t ScatterChart::FirstX() {
    return FirstXScatter(HorizontalAxisOf(*this));
}

namespace {

// Positions outside 1..count hold 0.0 and lie on one straight line, so a long forced range
// jumps over them instead of visiting (possibly billions of) identical points.
std::int64_t NextCategory(std::int64_t k, std::int32_t last, std::int32_t count) {
    std::int64_t next = k + 1;
    if (next < 0) next = std::min<std::int64_t>(0, last);
    if (next > static_cast<std::int64_t>(count) + 1) next = std::max<std::int64_t>(next, last);
    return next;
}

void DrawSeriesLine(LineChart& chart, Canvas& canvas, const AxisFrame& f, std::int32_t series) {
    PenScope pen(canvas, SeriesPen(canvas.Kind(), series, chart.SeriesColor(series)));
    const std::int32_t count = chart.data.CategoryCount();
    std::vector<Point> points;
    for (std::int64_t k = f.first; k <= f.last; k = NextCategory(k, f.last, count)) {
        points.push_back(Point{XToPixel(static_cast<double>(k), f.origin.x, f.xScale, f.first),
                               PlotY(f, chart.GetValue(series, k))});
    }
    // One polyline per series: the same lines as moving to the first point and drawing to each
    // next one, in one call.
    DrawCutPolyline(canvas, points, PlotClip(f));
}

}  // namespace

void LineChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) return;
    Rect r;
    const AxisFrame f = LayoutAxisChart(*this, canvas, r, separator);
    ClipScope clip(canvas, PlotClip(f));
    for (std::int32_t s = 1; s <= data.SeriesCount(); ++s) DrawSeriesLine(*this, canvas, f, s);
}

namespace {

struct PairStyle {
    Pen seriesPen;
    Pen markerPen;  // on a printer the pen that was current before the series pen
    std::int32_t half = 0;
    bool link = true;
    Rect clip;  // the plot: links, dots and markers are cut to it

    void DrawMarker(Canvas& canvas, Point p) const {
        DrawCutRectangle(canvas, Rect{p.x - half + 1, p.y - half + 1, p.x + half, p.y + half},
                         clip);
    }
    void DrawSegment(Canvas& canvas, Point a, Point b) const {
        if (!CutSegment(a, b, clip)) return;
        canvas.MoveTo(a);
        canvas.LineTo(b);
    }
};

// Points one by one: link or dot, then the marker, as a printer needs (the markers are outlined
// in another pen than the links, so their order shows).
void DrawPointByPoint(Canvas& canvas, const std::vector<Point>& points, const PairStyle& style) {
    for (std::size_t j = 0; j < points.size(); ++j) {
        const Point p = points[j];
        canvas.SetPen(style.seriesPen);
        if (j > 0 && style.link) {
            style.DrawSegment(canvas, points[j - 1], p);
        } else if (j > 0 && Inside(p, style.clip)) {
            canvas.MoveTo(p);
            canvas.LineTo({p.x + 1, p.y});
            canvas.MoveTo(p);
        }
        canvas.SetPen(style.markerPen);
        style.DrawMarker(canvas, p);
    }
    canvas.SetPen(style.seriesPen);
}

void DrawPair(ScatterChart& chart, Canvas& canvas, const AxisFrame& f, std::int32_t s) {
    const Color color = chart.SeriesColor(s);
    PairStyle style;
    style.seriesPen = SeriesPen(canvas.Kind(), s, color);
    style.half = Trunc(chart.current.pointSize * chart.unit);
    style.link = chart.current.linkPoints != 0;
    style.clip = PlotClip(f);
    BrushScope brush(canvas, Brush::Solid(color));
    PenScope pen(canvas, style.seriesPen);
    const bool printer = canvas.Kind() == SurfaceKind::Printer;
    style.markerPen = printer ? pen.Previous() : style.seriesPen;
    ClipScope clip(canvas, style.clip);
    std::vector<Point> points;
    points.reserve(chart.data.CategoryCount());
    for (std::int32_t j = 1; j <= chart.data.CategoryCount(); ++j) {
        points.push_back(Point{XToPixel(chart.GetValue(s, j), f.origin.x, f.xScale, f.first),
                               PlotY(f, chart.GetValue(s + 1, j))});
    }
    if (printer || !style.link) {
        DrawPointByPoint(canvas, points, style);
        return;
    }
    // Off a printer links and markers are all in the series colour, so drawing every link in one
    // polyline before the markers gives the same picture in far fewer calls.
    DrawCutPolyline(canvas, points, style.clip);
    for (const Point& p : points) style.DrawMarker(canvas, p);
}

}  // namespace

void ScatterChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) return;
    Rect r;
    const AxisFrame f = LayoutAxisChart(*this, canvas, r, separator);
    for (std::int32_t s = 1; s <= data.SeriesCount(); s += 2) DrawPair(*this, canvas, f, s);
}

}  // namespace kv::chart
