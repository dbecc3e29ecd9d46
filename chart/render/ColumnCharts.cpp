// Column and 3D column renderers.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Clipping.h"
#include "chart/render/Format.h"
#include "chart/render/Style.h"
#include "chart/render/Text.h"

namespace kv::chart {

namespace {

// A bar's value text: where the bar spans xl..xr from base y0, written with separator.
struct BarValue {
    double value;
    std::int32_t xl, xr, y0;
    char separator;
};

// The value written at the end of a bar, and the box it is drawn in. On an axis that starts
// above zero the bar starts at the axis minimum, so the text is placed from there; a bar cut at
// the plot's edge has its text at the cut.
struct PlacedValue {
    std::string text;
    Rect box;
};

PlacedValue PlaceBarValue(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f,
                          const BarValue& bar) {
    const double unit = chart.unit;
    UseTextStyle(canvas, chart.labelFont, chart.labelColor);
    PlacedValue placed{ValueLabel(chart, canvas, r, bar.value, bar.separator), {}};
    Size size = MeasureText(canvas, placed.text, unit);
    size.cy += Units(kChartStyle.valueTextPaddingY, unit);
    size.cx += Units(kChartStyle.valueTextPaddingX, unit);
    const double rise = (f.yAxisMin > 0.0 ? bar.value - f.yAxisMin : bar.value) * f.yScale;
    const std::int32_t end = std::clamp(Clamp32(static_cast<std::int64_t>(bar.y0) - Trunc(rise)),
                                        f.plot.top, std::max(f.plot.top, f.plot.bottom + 1));
    Rect& box = placed.box;
    if (bar.value < 0.0) {
        box.top = end;
        box.bottom = Clamp32(static_cast<std::int64_t>(end) + size.cy);
    } else {
        box.bottom = end;
        box.top = Clamp32(static_cast<std::int64_t>(end) - size.cy);
    }
    const std::int32_t half = (bar.xr - bar.xl) / 2;
    box.left = std::max(bar.xl + half - size.cx / 2, r.left);
    box.right = std::min(half + size.cx / 2 + bar.xl, r.right);
    return placed;
}

void DrawBarValue(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f,
                  const BarValue& bar) {
    const PlacedValue placed = PlaceBarValue(chart, canvas, r, f, bar);
    DrawTextInBox(canvas, placed.text, placed.box, kAnchorCentre, false, chart.unit);
}

// With more bars than the plot has pixels, their values would be written over one another a
// million times into one smear: then a value is written only clear of the last one written, left
// to right. A value is placed (formatted and measured) only when its bar's middle is far enough
// on: past the last value written, and past where the last value refused would have fitted.
class ThinnedValues {
public:
    explicit ThinnedValues(bool thin) : thin_(thin) {}

    // Whether the bar's value may be written, before it is placed.
    bool MayWrite(const BarValue& bar) const { return !thin_ || Middle(bar) >= next_; }
    // Places the bar's value; false when it would touch the last value written.
    bool Take(Chart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f, const BarValue& bar,
              PlacedValue& placed) {
        placed = PlaceBarValue(chart, canvas, r, f, bar);
        if (!thin_) return true;
        if (any_ && placed.box.left <= right_) {
            next_ = static_cast<std::int64_t>(Middle(bar)) + right_ - placed.box.left + 1;
            return false;
        }
        any_ = true;
        right_ = placed.box.right;
        next_ = static_cast<std::int64_t>(right_) + 1;
        return true;
    }

private:
    static std::int32_t Middle(const BarValue& bar) { return bar.xl + (bar.xr - bar.xl) / 2; }

    bool thin_;
    bool any_ = false;
    std::int32_t right_ = 0;
    std::int64_t next_ = std::numeric_limits<std::int64_t>::min();
};

// Room above (and below) the plot for the value texts of the bars.
void ReserveValueRoom(Chart& chart, Rect& r, std::int32_t top) {
    if (!chart.showValue) return;
    if (chart.data.DataMax() > 0.0) r.top += top;
    if (chart.data.DataMin() < 0.0) r.bottom -= Units(kChartStyle.valueRoom, chart.unit);
}

// Whether r is larger than the least size, in units, that a column chart is drawn in.
bool LargerThan(const Rect& r, const ChartStyle::Size& least, double unit) {
    return r.Width() > least.width * unit && r.Height() > least.height * unit;
}

}  // namespace

void ColumnChart::ComputeScales(Rect& plot, std::int32_t first, std::int32_t last, double yAxisMin,
                                double yAxisMax, double& xScale, double& yScale) {
    const Scales s = ComputeSlotScales(plot, first, last, yAxisMin, yAxisMax);
    xScale = s.xScale;
    yScale = s.yScale;
}

void ColumnChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) {
        errorCode = kErrorNoData;
        return;
    }
    Rect r = canvas.DrawingRect();
    if (!LargerThan(r, kChartStyle.leastColumnChart, unit)) return;
    LayoutTitle(*this, canvas, r);
    LayoutAxisLegend(*this, canvas, r);
    ReserveValueRoom(*this, r, Units(kChartStyle.valueRoom, unit));
    const AxisFrame f = ComputePlotArea(*this, canvas, r, separator);
    DrawValueLabels(*this, canvas, r, f, separator);
    DrawHorizontalAxisTitle(*this, canvas, r, f);
    DrawVerticalAxisTitle(*this, canvas, r, f);
    DrawAxes(canvas, f);

    const std::int32_t n = data.SeriesCount();
    const ColumnBars bars = ColumnBarWidth(f.xScale, n, current.columnSpacing, unit);
    const double spacing = bars.spacing;
    const double w = bars.width;
    spacingInUse = Trunc(spacing);
    columnWidth = Trunc(w);
    const Rect area = PlotClip(f);
    {
        // Only the bars are clipped: the labels below the plot come after the clip is removed.
        ClipScope clip(canvas, area);
        // The bars start at the slot of the first category the data has, where its label is
        // (XToPixel): a forced start of 0 or below leaves the slots up to position 0 empty.
        const std::int32_t start = std::max(f.first, 1);
        const std::int32_t offset = start - std::max(f.first, 0);
        double x = f.origin.x + (offset > 0 ? offset * f.xScale : 0.0) + spacing * unit;
        const std::int64_t positions = std::max<std::int64_t>(LastX() - std::int64_t{start} + 1, 0);
        const bool many = positions * n > kManyShapes;
        // Values above and below the axis are thinned apart: they are not written in one row.
        ThinnedValues values[2] = {ThinnedValues(many), ThinnedValues(many)};
        ForEachPosition(start, LastX(), 1, [&](std::int32_t k) {
            for (std::int32_t s = 1; s <= n; ++s, x += w) {
                // A bar narrower than a pixel that no pixel edge crosses is cut to nothing (and
                // more bars than pixels is the rule for a large table): only its value, when
                // shown, is drawn, and with many bars only the value.
                const bool cut = Trunc(x) == Trunc(x + w);
                if (!showValue && cut) continue;
                const double v = GetValue(s, k);
                // The bar's brush stays selected while its value is written: a metafile keeps it.
                std::optional<BrushScope> brush;
                if (!(many && cut)) {
                    brush.emplace(canvas, Brush::Solid(SeriesColor(s)));
                    DrawCutRectangle(
                        canvas, Rect{Trunc(x), PlotY(f, v), Trunc(x + w), f.origin.y + 1}, area);
                }
                const BarValue bar{v, Trunc(x), Trunc(x + w), f.origin.y + 1, separator};
                ThinnedValues& row = values[v < 0.0 ? 0 : 1];
                if (!showValue || !row.MayWrite(bar)) continue;
                if (canvas.Kind() != SurfaceKind::File) canvas.Unclip();
                PlacedValue placed;
                if (row.Take(*this, canvas, r, f, bar, placed)) {
                    DrawTextInBox(canvas, placed.text, placed.box, kAnchorCentre, false, unit);
                }
                if (canvas.Kind() != SurfaceKind::File) canvas.ClipTo(area);
            }
            x += 2 * spacing * unit;
        });
    }
    DrawHorizontalLabels(*this, canvas, r, f);
}

namespace {

constexpr Color kWallColor = Rgb(200, 200, 200);

void DrawFace(Canvas& canvas, Color color, Point a, Point b, Point c, Point d) {
    BrushScope brush(canvas, Brush::Solid(color));
    const Point corners[4] = {a, b, c, d};
    canvas.Polygon(corners, 4);
}

struct Bar3D {
    std::int32_t x0, x1, y0, y1, d;

    friend bool operator==(const Bar3D& a, const Bar3D& b) {
        return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1 && a.d == b.d;
    }
};

// leaveCovered: a block of no width has its bottom and top faces on its right face's edges, and
// its front face is the right face's left edge: of the four only the right face, drawn in the
// same pen, shows (with many blocks the other three are left out).
void DrawBlock(Canvas& canvas, const Bar3D& b, Color color, bool leaveCovered = false) {
    const Color dark = DarkColor(color);
    const bool flat = leaveCovered && b.x0 == b.x1;
    if (!flat) {
        DrawFace(canvas, dark, {b.x0, b.y0}, {b.x0 + b.d, b.y0 - b.d}, {b.x1 + b.d, b.y0 - b.d},
                 {b.x1, b.y0});
        DrawFace(canvas, dark, {b.x0, b.y1}, {b.x0 + b.d, b.y1 - b.d}, {b.x1 + b.d, b.y1 - b.d},
                 {b.x1, b.y1});
    }
    DrawFace(canvas, dark, {b.x1, b.y1}, {b.x1 + b.d, b.y1 - b.d}, {b.x1 + b.d, b.y0 - b.d},
             {b.x1, b.y0});
    if (!flat) DrawFace(canvas, color, {b.x0, b.y1}, {b.x1, b.y1}, {b.x1, b.y0}, {b.x0, b.y0});
}

void DrawFloor(Canvas& canvas, const AxisFrame& f, std::int32_t d) {
    const Point o = f.origin;
    DrawFace(canvas, kWallColor, o, {o.x + d, o.y - d}, {f.plot.right + d, o.y - d},
             {f.plot.right, o.y});
    canvas.MoveTo({f.plot.left, f.plot.top});
    canvas.LineTo({f.plot.left, f.plot.bottom});
}

// Where the bars go: spread evenly over the plot width less the gaps between categories.
struct BarLayout {
    std::int64_t series = 0;
    std::int64_t bars = 0;
    double spacing = 0;
    std::uint64_t width = 0;

    std::int32_t RightEdge(const AxisFrame& f, double unit, std::int64_t slot,
                           std::int64_t i) const {
        const std::uint64_t spread =
            static_cast<std::uint64_t>(i) * width / static_cast<std::uint64_t>(bars);
        return Trunc(f.plot.left + (2.0 * slot - 1) * spacing * unit +
                     std::max<double>(static_cast<double>(spread), 1.0));
    }
};

BarLayout LayoutBars(const AxisFrame& f, std::int64_t categories, std::int64_t series,
                     double columnSpacing, double unit) {
    BarLayout b;
    b.series = series;
    b.bars = std::max<std::int64_t>(categories * series, 1);
    b.spacing = columnSpacing;
    if (f.plot.Width() < b.bars + categories * 2 * b.spacing * unit) b.spacing = 0;
    const double w = f.plot.Width() - categories * 2 * b.spacing * unit;
    b.width = w > 0 ? static_cast<std::uint64_t>(Trunc(w)) : 0;
    return b;
}

// The layout step: title and legend placed, room kept for the bar values and for the depth,
// which shrinks to a third of what is left; false when no plot fits.
bool LayoutColumn3D(Column3DChart& chart, Canvas& canvas, char separator, Rect& r, AxisFrame& f) {
    const double unit = chart.unit;
    r = canvas.DrawingRect();
    if (!LargerThan(r, kChartStyle.leastColumn3DChart, unit)) return false;
    chart.depthInUse = chart.current.relief;
    LayoutTitle(chart, canvas, r);
    LayoutAxisLegend(chart, canvas, r);
    ReserveValueRoom(
        chart, r, std::max(Units(kChartStyle.valueRoom, unit) - Trunc(chart.depthInUse * unit), 0));
    chart.depthInUse = std::min(chart.depthInUse, std::min(r.Height(), r.Width()) / 3);
    if (chart.depthInUse < 0) chart.depthInUse = 0;
    const std::int32_t d = Trunc(chart.depthInUse * unit);
    r.right = std::max(r.right - d, r.left);
    r.top = std::min(r.top + d, r.bottom);
    if (r.IsEmpty()) return false;
    f = ComputePlotArea(chart, canvas, r, separator);
    return !f.plot.IsEmpty();
}

// Whether block a, drawn before b in the same pass, leaves no pixel that b does not paint again.
// Blocks stand on one base and go one way, left to right, so only a block of no width can lie
// within a later one, which then starts where it stands and reaches at least as far from the
// base. Every edge of a block is level, upright or at 45 degrees, so a shape inside another is
// inside it pixel for pixel, but for one row: a line of a's lying on the far edge of b's side
// face (its top line one row above the base, or its end one row short of b's) falls on pixels
// that b's fill leaves out. Those a are kept.
bool CoveredBy(const Bar3D& a, const Bar3D& b) {
    if (a.x0 != a.x1 || b.x0 != a.x0 || a.y0 != b.y0 || a.d != b.d) return false;
    if (a.y1 == b.y1 || a.y1 == a.y0) return true;
    if (a.y1 < a.y0) return b.y1 <= a.y1 && a.y0 - a.y1 >= 2;
    return b.y1 >= a.y1 + 2;
}

// A block and its series, held for a pass when blocks are many.
struct HeldBlock {
    Bar3D block;
    std::int32_t series;  // 0: left out
};

// Of the blocks of one pass, in drawing order, what is drawn: with more bars than the plot has
// pixels, most blocks are of no width and covered by a later one in the same place (left out). Of
// those that show, a block of no width followed in its place by a shorter one of no width keeps
// only the band above it: the shorter one paints the same shape below its top again.
void ShowBlocks(std::vector<HeldBlock>& held) {
    // Walking back, per way (up or down) of the blocks that start at one place: the tallest
    // later block, and the next one drawn there (as they were, before any cut).
    std::int32_t place = 0;
    Bar3D tallest[2]{}, next[2]{};
    bool have[2] = {false, false};
    for (std::size_t i = held.size(); i-- > 0;) {
        const Bar3D a = held[i].block;
        if (i + 1 == held.size() || a.x0 != place) {
            place = a.x0;
            have[0] = have[1] = false;
        }
        const int way = a.y1 <= a.y0 ? 0 : 1;
        if (have[way] && CoveredBy(a, tallest[way])) {
            held[i].series = 0;
            continue;
        }
        const bool shorterNext = way == 0 ? next[way].y1 > a.y1 : next[way].y1 < a.y1;
        if (have[way] && a.x0 == a.x1 && next[way].x0 == next[way].x1 && shorterNext)
            held[i].block.y0 = next[way].y1;
        if (!have[way] || (way == 0 ? a.y1 <= tallest[way].y1 : a.y1 >= tallest[way].y1)) {
            tallest[way] = a;
        }
        next[way] = a;
        have[way] = true;
    }
}

// Where the blocks of one drawing go, walked once: visit(block, series, value) for each.
template <typename Visit>
void PlaceBlocks(Column3DChart& chart, const AxisFrame& f, const BarLayout& bars, std::int32_t d,
                 Visit visit) {
    const double unit = chart.unit;
    const std::int32_t first = chart.FirstX();
    const std::int32_t gap = Trunc(bars.spacing * unit);
    const std::int64_t n = bars.series;
    // Bars run from the slot of the first position, the plot's left edge (the origin is the slot
    // of position 0 when the forced start is below it).
    std::int32_t x = f.plot.left;
    ForEachPosition(first, chart.LastX(), 1, [&](std::int32_t k) {
        const std::int64_t slot = static_cast<std::int64_t>(k) - first + 1;
        x += gap;
        for (std::int64_t s = 1; s <= n; ++s) {
            const std::int32_t right = bars.RightEdge(f, unit, slot, n * (slot - 1) + s);
            const double v = chart.GetValue(s, k);
            // Nothing clips these blocks: one far beyond the axis stops at the plot's edge.
            const std::int32_t end =
                std::clamp(PlotY(f, v), f.plot.top, std::max(f.plot.top, f.plot.bottom));
            visit(Bar3D{x, right, f.origin.y, end, d}, s, v, k);
            x = right;
        }
        x += gap;
    });
}

// Many blocks, walked once. The blocks that start at one place (pixel column) are gathered per
// pass as they come, a block of no width just like the one before it in its place replacing it
// (it paints the same pixels again), and when the walk moves on, what shows of them is kept:
// pass 0's drawn at once, pass 1's held until the floor is down. Memory follows what shows, not
// the number of blocks, and of the floors drawn after each category below the axis, all the same
// shape, only the last is drawn. Values, when shown, are thinned (ThinnedValues) and written
// after the blocks of their pass.
void DrawManyBlocks3D(Column3DChart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f,
                      const BarLayout& bars, std::int32_t d, char separator) {
    std::vector<HeldBlock> place[2];
    std::vector<HeldBlock> above;
    ThinnedValues thinned[2] = {ThinnedValues(true), ThinnedValues(true)};
    std::vector<PlacedValue> values[2];
    const auto draw = [&](const HeldBlock& h) {
        DrawBlock(canvas, h.block, chart.SeriesColor(h.series), true);
    };
    const auto leavePlace = [&] {
        for (int pass = 0; pass < 2; ++pass) {
            ShowBlocks(place[pass]);
            for (const HeldBlock& h : place[pass]) {
                if (h.series == 0) continue;
                if (pass == 0) {
                    draw(h);
                } else {
                    above.push_back(h);
                }
            }
            place[pass].clear();
        }
    };
    const auto writeValues = [&](int pass) {
        for (const PlacedValue& v : values[pass]) {
            DrawTextInBox(canvas, v.text, v.box, kAnchorCentre, false, chart.unit);
        }
    };
    chart.pass = 0;
    DrawHorizontalLabels(chart, canvas, r, f);
    bool any = false;
    std::int32_t at = 0;
    PlaceBlocks(chart, f, bars, d, [&](const Bar3D& block, std::int64_t s, double v, std::int32_t) {
        if (any && block.x0 != at) leavePlace();
        any = true;
        at = block.x0;
        const int pass = v < 0.0 ? 0 : 1;
        std::vector<HeldBlock>& held = place[pass];
        const auto series = static_cast<std::int32_t>(s);
        if (!held.empty() && block.x0 == block.x1 && held.back().block == block) {
            held.back().series = series;
        } else {
            held.push_back(HeldBlock{block, series});
        }
        const BarValue bar{v, block.x0, block.x1, f.origin.y, separator};
        PlacedValue placed;
        if (chart.showValue && thinned[pass].MayWrite(bar) &&
            thinned[pass].Take(chart, canvas, r, f, bar, placed)) {
            values[pass].push_back(std::move(placed));
        }
    });
    leavePlace();
    writeValues(0);
    if (any) DrawFloor(canvas, f, d);
    chart.pass = 1;
    DrawHorizontalLabels(chart, canvas, r, f);
    for (const HeldBlock& h : above) draw(h);
    writeValues(1);
    chart.pass = 0;
}

// The bar step, in two passes so that nothing hides what stands in front of it: pass 0 draws
// the grid lines behind the categories, the blocks below the axis and the floor; pass 1 the
// category labels and the blocks above the axis, which stand on the floor.
void DrawBlocks3D(Column3DChart& chart, Canvas& canvas, const Rect& r, const AxisFrame& f,
                  char separator) {
    const double unit = chart.unit;
    const std::int32_t d = Trunc(chart.depthInUse * unit);
    const std::int64_t categories =
        std::max<std::int64_t>(static_cast<std::int64_t>(chart.LastX()) - chart.FirstX() + 1, 0);
    const BarLayout bars =
        LayoutBars(f, categories, chart.data.SeriesCount(), chart.current.columnSpacing, unit);
    chart.spacingInUse = Trunc(bars.spacing);
    if (bars.bars > kManyShapes) {
        DrawManyBlocks3D(chart, canvas, r, f, bars, d, separator);
        return;
    }
    for (chart.pass = 0; chart.pass < 2; ++chart.pass) {
        const bool belowAxis = chart.pass == 0;
        DrawHorizontalLabels(chart, canvas, r, f);
        bool any = false;
        std::int32_t category = 0;
        PlaceBlocks(chart, f, bars, d,
                    [&](const Bar3D& block, std::int64_t s, double v, std::int32_t k) {
                        // The floor after each category below the axis, before the next one.
                        if (belowAxis && any && k != category) DrawFloor(canvas, f, d);
                        any = true;
                        category = k;
                        if ((v < 0.0) != belowAxis) return;
                        DrawBlock(canvas, block, chart.SeriesColor(s));
                        if (chart.showValue)
                            DrawBarValue(chart, canvas, r, f,
                                         BarValue{v, block.x0, block.x1, f.origin.y, separator});
                    });
        if (belowAxis && any) DrawFloor(canvas, f, d);
    }
    chart.pass = 0;
}

}  // namespace

void Column3DChart::Draw(Canvas& canvas, char separator) {
    if (data.SeriesCount() == 0) {
        errorCode = kErrorNoData;
        return;
    }
    Rect r;
    AxisFrame f;
    if (!LayoutColumn3D(*this, canvas, separator, r, f)) return;
    DrawValueWall(canvas, f, separator);
    DrawBackFrame(canvas, f);
    DrawHorizontalAxisTitle(*this, canvas, r, f);
    DrawVerticalAxisTitle(*this, canvas, r, f);
    DrawBlocks3D(*this, canvas, r, f, separator);
}

void Column3DChart::DrawValueWall(Canvas& canvas, const AxisFrame& f, char separator) {
    UseTextStyle(canvas, labelFont, labelColor);
    BrushScope wall(canvas, Brush::Solid(kWallColor));
    const std::int32_t d = Trunc(depthInUse * unit);
    const Point o = f.origin;
    const Point corners[4] = {{o.x, f.plot.top},
                              {o.x + d, f.plot.top - d},
                              {o.x + d, f.plot.bottom - d},
                              {o.x, f.plot.bottom}};
    canvas.Polygon(corners, 4);
    const std::int32_t e = std::min(o.x + Units(kChartStyle.tickLength, unit), f.plot.right);
    ForEachGraduation(f.lowestGraduation, f.yAxisMax, f.yStep, [&](double v, bool firstValue) {
        const std::int32_t y = PlotY(f, v);
        const Point strip[4] = {{o.x, y}, {o.x + d, y - d}, {e + d, y - d}, {e, y}};
        canvas.Polygon(strip, 4);
        if (current.horizontalGrid && !firstValue) {
            PenScope grey(canvas, GridPen());
            canvas.MoveTo({f.plot.left + d, y - d});
            canvas.LineTo({f.plot.right + d, y - d});
        } else {
            canvas.MoveTo({o.x, y});
            canvas.LineTo({e, y});
        }
        const std::string text = ValueLabel(*this, canvas, f.area, v, separator);
        const Rect box =
            ValueLabelBox(f.area, y, o.x - Trunc(unit), MeasureText(canvas, text, unit).cy, unit);
        DrawTextInBox(canvas, text, box, kAnchorMiddleRight, false, unit);
    });
}

void Column3DChart::DrawBackFrame(Canvas& canvas, const AxisFrame& f) {
    if (!current.horizontalGrid && !current.verticalGrid) return;
    const std::int32_t d = Trunc(depthInUse * unit);
    PenScope grey(canvas, GridPen());
    canvas.MoveTo({f.plot.left + d, f.plot.top - d});
    canvas.LineTo({f.plot.right + d, f.plot.top - d});
    canvas.LineTo({f.plot.right + d, f.plot.bottom - d});
    canvas.LineTo({f.plot.left + d, f.plot.bottom - d});
}

void Column3DChart::DrawCategoryLabel(Canvas& canvas, std::int32_t category, const Rect& box,
                                      std::int32_t plotTop, std::int32_t plotBottom,
                                      bool horizontal) {
    if (pass == 0) {
        if (!current.verticalGrid) return;
        const std::int32_t d = Trunc(depthInUse * unit);
        PenScope grey(canvas, GridPen());
        canvas.MoveTo({box.right + d, plotTop - d});
        canvas.LineTo({box.right + d, plotBottom - d});
        return;
    }
    canvas.MoveTo({box.right, box.top - Units(kChartStyle.tickLength, unit)});
    canvas.LineTo({box.right, box.top});
    DrawTextInBox(canvas, CategoryLabel(category), box, kAnchorTopCentre, !horizontal, unit);
}

}  // namespace kv::chart
