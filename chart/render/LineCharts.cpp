// Axis-chart scaling operations, and the line and scatter renderers.
#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Clipping.h"
#include "chart/render/Format.h"
#include "chart/render/Text.h"
#include "chart/render/Thinning.h"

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

// Positions outside 1..count, count the values the series holds, read 0.0 and lie on one
// straight line, so the line jumps over them instead of visiting (possibly billions of, or for
// each of 65,520 empty series 65,520) identical points.
std::int64_t NextCategory(std::int64_t k, std::int32_t last, std::int32_t count) {
    std::int64_t next = k + 1;
    if (next < 0) next = std::min<std::int64_t>(0, last);
    if (next > static_cast<std::int64_t>(count) + 1) next = std::max<std::int64_t>(next, last);
    return next;
}

// Appends p, or with many positions (more than kManyShapes) leaves out a p that repeats the last
// point: a line from a point to itself draws nothing (and a scatter marker drawn again in the
// same place changes nothing), so positions that share a pixel with the same value, the rule when
// there are more categories than the plot has pixels, cost nothing downstream, nor in a metafile.
void AddPoint(std::vector<Point>& points, Point p, bool many) {
    if (!many || points.empty() || points.back() != p) points.push_back(p);
}

// Appends p to a line whose points go left to right, or with many points leaves out the middle
// one of three on one level: a level line through them covers the same pixels (and keeps a
// printer's dash pattern, which runs on along a polyline).
void AddLinePoint(std::vector<Point>& points, Point p, bool many) {
    const std::size_t n = points.size();
    if (many && n >= 2 && points[n - 1].y == p.y && points[n - 2].y == p.y) {
        points[n - 1] = p;
        return;
    }
    AddPoint(points, p, many);
}

void DrawSeriesLine(LineChart& chart, Canvas& canvas, const AxisFrame& f, std::int32_t series) {
    const std::int32_t count = chart.data.ValueCount(series);
    std::vector<Point> points;
    // Many points in the whole chart: a long series, or many series.
    const std::int64_t positions = static_cast<std::int64_t>(f.last) - f.first + 1;
    const bool many = positions * chart.data.SeriesCount() > kManyShapes;
    for (std::int64_t k = f.first; k <= f.last; k = NextCategory(k, f.last, count)) {
        AddLinePoint(points,
                     Point{XToPixel(static_cast<double>(k), f.origin.x, f.xScale, f.first),
                           PlotY(f, chart.GetValue(series, k))},
                     many);
    }
    // A line of one point draws nothing: with many series of one category each (65,520 of them
    // after a change of type), not even their pens are made.
    if (many && points.size() < 2) return;
    PenScope pen(canvas, SeriesPen(canvas.Kind(), series, chart.SeriesColor(series)));
    // One polyline per series: the same lines as moving to the first point and drawing to each
    // next one, in one call; with many positions, thinned to the plot's pixel columns.
    DrawCutPolyline(canvas, points, PlotClip(f), many);
}

// An empty series (no value stored: a store series the data never reached) is drawn as the same
// line, 0.0 from the first position to the last, as every other empty series. Drawn again later
// in a pen of the same style (on a printer the style goes with the series number, elsewhere it is
// always solid) that line covers the earlier one pixel for pixel, whatever its colour, so only
// the last empty series of each style is drawn: a table of 65,520 series of which one holds a
// value draws two lines, not 65,520. hidden[s] tells whether series s is left out.
std::vector<bool> HiddenEmptySeries(const ChartData& data, SurfaceKind kind) {
    const std::int32_t n = data.SeriesCount();
    std::vector<bool> hidden(static_cast<std::size_t>(n) + 1, false);
    bool laterEmpty[5] = {};
    for (std::int32_t s = n; s >= 1; --s) {
        if (data.ValueCount(s) != 0) continue;
        const int style = kind == SurfaceKind::Printer ? (s - 1) % 5 : 0;
        hidden[static_cast<std::size_t>(s)] = laterEmpty[style];
        laterEmpty[style] = true;
    }
    return hidden;
}

}  // namespace

void LineChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) return;
    Rect r;
    const AxisFrame f = LayoutAxisChart(*this, canvas, r, separator);
    ClipScope clip(canvas, PlotClip(f));
    const std::vector<bool> hidden = HiddenEmptySeries(data, canvas.Kind());
    for (std::int32_t s = 1; s <= data.SeriesCount(); ++s) {
        if (!hidden[static_cast<std::size_t>(s)]) DrawSeriesLine(*this, canvas, f, s);
    }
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

// Points drawn for the pair of store series s and s + 1: past the values either series holds,
// every point is (0, 0), and the first of them stands for all (its link and marker are the same
// as theirs).
std::int32_t PairPointCount(const ChartData& data, std::int32_t s) {
    const std::int32_t held = std::max(data.ValueCount(s), data.ValueCount(s + 1));
    return std::min<std::int32_t>(data.CategoryCount(), held + 1);
}

// manyInChart: the chart draws more points than kManyShapes over all its pairs, so a point that
// repeats the one before it is left out (its link has no length, its marker is the same again).
// Links and markers are thinned only in a pair that long itself.
void DrawPair(ScatterChart& chart, Canvas& canvas, const AxisFrame& f, std::int32_t s,
              bool manyInChart) {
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
    const std::int32_t count = PairPointCount(chart.data, s);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(count));
    const bool many = count > kManyShapes;
    for (std::int32_t j = 1; j <= count; ++j) {
        // A point repeating the last one adds a link of no length and the same marker again.
        AddPoint(points,
                 Point{XToPixel(chart.GetValue(s, j), f.origin.x, f.xScale, f.first),
                       PlotY(f, chart.GetValue(s + 1, j))},
                 manyInChart);
    }
    if (printer || !style.link) {
        DrawPointByPoint(canvas, points, style);
        return;
    }
    // Off a printer links and markers are all in the series colour, so drawing every link in one
    // polyline before the markers gives the same picture in far fewer calls.
    DrawCutPolyline(canvas, points, style.clip, many);
    if (many && style.half >= 1) {
        // Markers outlined in their own colour: which of them is drawn first does not show.
        for (const Rect& r : MergeMarkers(points, style.half))
            DrawCutRectangle(canvas, r, style.clip);
        return;
    }
    for (const Point& p : points) style.DrawMarker(canvas, p);
}

}  // namespace

void ScatterChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) return;
    Rect r;
    const AxisFrame f = LayoutAxisChart(*this, canvas, r, separator);
    // A pair of one point (one category, or no value in either series: the point (0, 0)) draws
    // its marker and nothing else. A later pair of one point in the same place draws the same
    // marker in the same outline and covers it: of 65,520 such series only the last pair at each
    // place is drawn.
    const std::int32_t n = data.SeriesCount();
    std::vector<bool> hidden(static_cast<std::size_t>(n) + 1, false);
    std::unordered_set<std::uint64_t> later;
    // Many points over the whole chart, as many pairs of a few thousand each (a value on the
    // table's diagonal makes a thousand pairs of mostly (0, 0)), lose their repeated points.
    std::int64_t points = 0;
    for (std::int32_t s = n - (n - 1) % 2; s >= 1; s -= 2) {
        const std::int32_t count = PairPointCount(data, s);
        points += count;
        if (count != 1) continue;
        const Point p{XToPixel(GetValue(s, 1), f.origin.x, f.xScale, f.first),
                      PlotY(f, GetValue(s + 1, 1))};
        const std::uint64_t place = static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x))
                                        << 32 |
                                    static_cast<std::uint32_t>(p.y);
        hidden[static_cast<std::size_t>(s)] = !later.insert(place).second;
    }
    for (std::int32_t s = 1; s <= n; s += 2) {
        if (!hidden[static_cast<std::size_t>(s)])
            DrawPair(*this, canvas, f, s, points > kManyShapes);
    }
}

}  // namespace kv::chart
