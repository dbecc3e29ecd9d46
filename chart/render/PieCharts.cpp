// Flat and 3D pie renderers.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/model/Chart.h"
#include "chart/render/Format.h"
#include "chart/render/PieLayout.h"
#include "chart/render/Text.h"
#include "chart/render/Units.h"

namespace kv::chart {

void PieChart::Draw(Canvas& canvas, char separator) {
    const std::vector<double> values = SectorValues(*this);
    const double total = SectorTotal(values);
    const int decimals = PercentDecimals(showPercent != 0, values, total);
    const PieLayout layout = LayoutPieChart(*this, canvas, total, decimals, separator);
    DrawPie(canvas, layout.pieBox, total);
    if (current.legendPosition == kLegendRight || current.legendPosition == kLegendLeft) {
        DrawLegend(canvas, layout.legendBox);
    }
    if (current.titlePosition == kTitleTop || current.titlePosition == kTitleBottom) {
        UseTextStyle(canvas, titleFont, titleColor);
        DrawTextInBox(canvas, current.title.Text(), layout.titleBox, kAnchorCentre, false, unit);
    }
    if (showLabel || showValue || showPercent)
        DrawSectorTexts(*this, canvas, layout, total, decimals, separator);
}

namespace {

Point Offset(Point p, Point by) {
    return Point{p.x + by.x, p.y + by.y};
}

Rect Offset(const Rect& r, Point by) {
    return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// Boundary points at most one pixel apart: the sector's arc is under a pixel or two.
bool Neighbours(Point a, Point b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

// With more sectors than the rim has pixels, a sector whose boundary points are neighbouring
// pixels is drawn as the triangle of its two radii and their chord: on the rim the arc and the
// chord join the same two pixels, and GDI takes far longer to draw a sector of an ellipse than a
// triangle.
bool ManySectors(std::size_t sectors) {
    return static_cast<std::int64_t>(sectors) > kManyShapes;
}

// The triangle's corners are kept on the ellipse's own pixels: an ellipse leaves out the right
// and bottom edges of its box, where a boundary point can fall.
void DrawWedge(Canvas& canvas, const Rect& box, Point centre, Point from, Point to) {
    auto inside = [&](Point p) {
        return Point{std::clamp(p.x, box.left, std::max(box.left, box.right - 1)),
                     std::clamp(p.y, box.top, std::max(box.top, box.bottom - 1))};
    };
    const Point corners[3] = {inside(centre), inside(from), inside(to)};
    canvas.Polygon(corners, 3);
}

}  // namespace

void PieChart::DrawPie(Canvas& canvas, const Rect& box, double total) {
    // A pull-out larger than the pie leaves a point, not a pie turned inside out.
    const double radius = std::max(box.Width() / 2.0 - unit * MaxPullOut(*this), 0.0);
    const double cx = box.left + box.Width() / 2;
    const double cy = box.top + box.Height() / 2;
    const Rect disc{Trunc(cx - radius), Trunc(cy - radius), Trunc(cx + radius), Trunc(cy + radius)};
    if (data.SeriesCount() == 0 || (data.DataMax() == 0.0 && data.DataMin() == 0.0)) {
        BrushScope darkRed(canvas, Brush::Solid(Rgb(128, 0, 0)));
        canvas.Ellipse(disc);
        return;
    }
    auto boundary = [&](double angle) {
        return Point{Trunc(std::cos(angle) * radius + cx), Trunc(std::sin(angle) * radius + cy)};
    };
    double a = startAngle - kQuarterTurn;
    Point previous = boundary(a);
    const std::vector<double> values = SectorValues(*this);
    const bool many = ManySectors(values.size());
    const Point centre{Trunc(cx), Trunc(cy)};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = std::fabs(values[i]);
        if (values[i] == 0.0) continue;
        const std::int64_t k = static_cast<std::int64_t>(i) + 1;
        BrushScope brush(canvas, Brush::Solid(SeriesColor(k)));
        if (v == total) {
            canvas.Ellipse(disc);
            return;
        }
        const double b = a + v * kFullTurn / total;
        const Point next = boundary(b);
        if (next != previous) {
            const std::int32_t d = GetPullOut(k);
            const double mid = a + (b - a) / 2;
            const Point shift =
                d == 0 ? Point{} : Point{Trunc(std::cos(mid) * d), Trunc(std::sin(mid) * d)};
            if (many && Neighbours(next, previous)) {
                DrawWedge(canvas, Offset(disc, shift), Offset(centre, shift), Offset(next, shift),
                          Offset(previous, shift));
            } else {
                canvas.Pie(Offset(disc, shift), Offset(next, shift), Offset(previous, shift));
            }
        }
        previous = next;
        a = b;
    }
}

namespace {

// The two faces of a 3D pie and the points on them.
struct PieSolid {
    std::int32_t left, top, right, bottom, faceBottom, depth;
    double a, b;

    Point Top(double theta) const {
        return Point{left + Trunc((std::cos(theta) + 1) * a),
                     top + Trunc((1 - std::sin(theta)) * b)};
    }
    Point Bottom(double theta) const { return Lower(Top(theta)); }
    Point Lower(Point p) const { return Point{p.x, std::min(p.y + depth, bottom)}; }
    Rect TopBox() const { return Rect{left, top, right, faceBottom}; }
    Point TopCentre() const { return Point{left + Trunc(a), top + Trunc(b)}; }
    Rect BottomBox() const {
        return Rect{left, std::min(top + depth, bottom), right,
                    std::min(faceBottom + depth, bottom)};
    }
};

struct Sector3D {
    std::int64_t category;
    double from;  // end angle (smaller)
    double to;    // start angle (larger)
    Point fromTop, toTop;
    bool whole;
    bool wedge;  // drawn as triangles (ManySectors)
};

// Fills the front part of the rim between angles lo and hi (lo < hi) as one polygon per front
// half-turn crossed: upper edge along the top face, lower edge one depth (plus one) below.
// `smooth`: on an anti-aliased canvas, which draws no bottom face for the rim to lie on, the
// upper edge runs a pixel inside the top face, which covers it, so no background shows between
// them; the lower edge runs along the bottom face's outline and the right end on the ellipse's
// last column, where the aliased fill's extra pixel (GDI leaves a fill's last row and column
// out) would show a fringe beyond the outline.
void FillRim(Canvas& canvas, const PieSolid& pie, double lo, double hi, bool smooth) {
    const int up = smooth ? 1 : 0;
    const int down = smooth ? pie.depth : pie.depth + 1;
    const int last = smooth ? pie.right - 1 : pie.right;
    for (double start = std::floor((lo - kHalfTurn) / kFullTurn) * kFullTurn + kHalfTurn;
         start < hi; start += kFullTurn) {
        const double from = std::max(lo, start);
        const double to = std::min(hi, start + kHalfTurn);
        if (to <= from) continue;
        const int steps = std::clamp(static_cast<int>((to - from) / (kHalfTurn / 64)) + 1, 1, 128);
        std::vector<Point> outline;
        for (int i = 0; i <= steps; ++i) {
            const Point p = pie.Top(from + (to - from) * i / steps);
            outline.push_back(Point{std::min(p.x, last), p.y - up});
        }
        for (int i = steps; i >= 0; --i) {
            const Point p = pie.Top(from + (to - from) * i / steps);
            outline.push_back(Point{std::min(p.x, last), std::min(p.y + down, pie.bottom)});
        }
        canvas.Polygon(outline.data(), static_cast<int>(outline.size()));
    }
}

bool OnFront(double theta) {
    return std::sin(theta) <= 0.0;
}

void DrawEdge(Canvas& canvas, const PieSolid& pie, Point top) {
    canvas.MoveTo(top);
    canvas.LineTo(pie.Lower(top));
}

// True when the angle range lo..hi contains angle target (mod a full turn).
bool Covers(double lo, double hi, double target) {
    const double k = std::ceil((lo - target) / kFullTurn);
    return target + k * kFullTurn <= hi;
}

// The start of the sector's rim, below its end: `from` a turn lower when the sector's span
// crosses the turn's start (its end angle above its start).
double RimFrom(const Sector3D& s) {
    double from = s.from;
    while (from > s.to) from -= kFullTurn;
    return from;
}

// `smooth` (no bottom face drawn): the rim of a sector whose span crosses the turn's start is
// drawn too. Otherwise that rim is left out, and the bottom face shows in its place.
void DrawSides(Canvas& canvas, const PieSolid& pie, const Sector3D& s, Color dark, bool smooth) {
    {
        BrushScope brush(canvas, Brush::Solid(dark));
        PenScope noPen(canvas, Pen{PenStyle::Null, 1, 0});
        const double from = smooth ? RimFrom(s) : s.from;
        FillRim(canvas, pie, s.whole ? 0.0 : from, s.whole ? kFullTurn : s.to, smooth);
    }
    if (!s.whole) {
        if (OnFront(s.from)) DrawEdge(canvas, pie, s.fromTop);
        if (OnFront(s.to)) DrawEdge(canvas, pie, s.toTop);
    }
    if (s.whole || Covers(s.from, s.to, kHalfTurn)) DrawEdge(canvas, pie, pie.Top(kHalfTurn));
    if (s.whole || Covers(s.from, s.to, 0.0)) DrawEdge(canvas, pie, pie.Top(0.0));
}

// With many sectors (ManySectors), as on the flat pie: a sector whose boundary does not move
// the point on the rim is left out and its arc goes to the next one drawn, and a sector whose
// boundary points are neighbouring pixels is a wedge without the overlap that hides the seam of
// two ellipse sectors (triangles sharing their corners leave none).
std::vector<Sector3D> Sectors3D(PieChart& chart, const PieSolid& pie, double total) {
    std::vector<Sector3D> sectors;
    const double sa = chart.startAngle;
    double start = kQuarterTurn - sa + kSeamOverlap;
    Point startTop{pie.left + Trunc((std::sin(sa - kSeamOverlap) + 1) * pie.a),
                   pie.top + Trunc((1 - std::cos(sa - kSeamOverlap)) * pie.b)};
    double p = 100;
    const std::vector<double> values = SectorValues(chart);
    const bool many = ManySectors(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == 0.0) continue;
        const double v = std::fabs(values[i]);
        p -= v * 100 / total;
        const double boundary = -sa + (p * kFullTurn + kQuarterTurnPercent) / 100;
        const Point boundaryTop = pie.Top(boundary);
        const bool whole = v == total;
        if (many && !whole && boundaryTop == startTop) continue;
        const bool wedge = many && !whole && Neighbours(boundaryTop, startTop);
        const double end = wedge ? boundary : std::max(boundary - kSeamOverlap, -sa + kQuarterTurn);
        const Sector3D s{static_cast<std::int64_t>(i) + 1,
                         end,
                         start,
                         wedge ? boundaryTop : pie.Top(end),
                         startTop,
                         whole,
                         wedge};
        sectors.push_back(s);
        start = boundary;
        startTop = boundaryTop;
    }
    return sectors;
}

void DrawFace(Canvas& canvas, const Rect& box, const Sector3D& s, Point centre, Point from,
              Point to, Color color) {
    BrushScope brush(canvas, Brush::Solid(color));
    if (s.whole) {
        canvas.Ellipse(box);
    } else if (s.wedge) {
        DrawWedge(canvas, box, centre, from, to);
    } else {
        canvas.Pie(box, from, to);
    }
}

}  // namespace

void Pie3DChart::DrawPie(Canvas& canvas, const Rect& box, double total) {
    if (data.SeriesCount() == 0 || total == 0.0 || !std::isfinite(total)) return;
    PieSolid pie;
    pie.depth = std::max(Trunc(current.relief * unit), 0);
    pie.left = box.left;
    pie.top = box.top;
    pie.right = box.right;
    pie.bottom = box.bottom;
    pie.faceBottom = std::max(box.bottom - pie.depth, box.top);
    pie.a = (pie.right - pie.left) / 2.0;
    pie.b = (pie.faceBottom - pie.top) / 2.0;
    const std::vector<Sector3D> sectors = Sectors3D(*this, pie, total);
    // The rim and the top face cover the bottom face but for the rim of a sector crossing the
    // turn's start (DrawSides). A smooth drawing draws that rim in the face's colour instead, and
    // leaves the bottom face out: its edges leave no pixel gaps for the face to fill either.
    const bool smooth = canvas.AntiAliased();
    if (!smooth) {
        for (const Sector3D& s : sectors) {
            DrawFace(canvas, pie.BottomBox(), s, pie.Lower(pie.TopCentre()), pie.Lower(s.fromTop),
                     pie.Lower(s.toTop), DarkColor(SeriesColor(s.category)));
        }
    }
    for (const Sector3D& s : sectors)
        DrawSides(canvas, pie, s, DarkColor(SeriesColor(s.category)), smooth);
    canvas.Arc(pie.BottomBox(), pie.Bottom(kHalfTurn), pie.Bottom(0.0));
    if (startAngle > kSeamFrontFrom && startAngle < kSeamFrontTo && !sectors.empty()) {
        DrawEdge(canvas, pie, sectors.front().toTop);
    }
    for (const Sector3D& s : sectors) {
        DrawFace(canvas, pie.TopBox(), s, pie.TopCentre(), s.fromTop, s.toTop,
                 SeriesColor(s.category));
    }
}

}  // namespace kv::chart
