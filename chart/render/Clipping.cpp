#include "chart/render/Clipping.h"

#include <algorithm>
#include <cmath>

#include "chart/render/Thinning.h"
#include "chart/render/Units.h"

namespace kv::chart {

bool CutRectangle(Rect& r, const Rect& clip) {
    Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    n.left = std::max(n.left, clip.left);
    n.top = std::max(n.top, clip.top);
    n.right = std::min(n.right, clip.right);
    n.bottom = std::min(n.bottom, clip.bottom);
    if (n.IsEmpty()) return false;
    r = n;
    return true;
}

bool Inside(Point p, const Rect& clip) {
    return p.x >= clip.left && p.x < clip.right && p.y >= clip.top && p.y < clip.bottom;
}

namespace {

// Liang-Barsky: narrows [t0, t1] to the part of the line where q + t * d stays within one slab.
bool Narrow(double d, double lowGap, double highGap, double& t0, double& t1) {
    // lowGap = position - low edge, highGap = high edge - position, at t = 0
    const double p[2] = {-d, d};
    const double q[2] = {lowGap, highGap};
    for (int i = 0; i < 2; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

Point At(Point a, double dx, double dy, double t) {
    return Point{static_cast<std::int32_t>(std::lround(a.x + t * dx)),
                 static_cast<std::int32_t>(std::lround(a.y + t * dy))};
}

}  // namespace

bool CutSegment(Point& a, Point& b, const Rect& clip) {
    if (Inside(a, clip) && Inside(b, clip)) return true;
    if (clip.IsEmpty()) return false;
    // The inclusive pixel box of the clip.
    const double left = clip.left, top = clip.top;
    const double right = static_cast<double>(clip.right) - 1;
    const double bottom = static_cast<double>(clip.bottom) - 1;
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    double t0 = 0.0, t1 = 1.0;
    if (!Narrow(dx, a.x - left, right - a.x, t0, t1)) return false;
    if (!Narrow(dy, a.y - top, bottom - a.y, t0, t1)) return false;
    const Point from = t0 > 0.0 ? At(a, dx, dy, t0) : a;
    const Point to = t1 < 1.0 ? At(a, dx, dy, t1) : b;
    a = from;
    b = to;
    return true;
}

namespace {

// Thinned only once cut: a line that leaves the area and comes back draws the edge pixel where it
// re-enters, so the cut pieces, not the whole line, are what keeps the same pixels.
void DrawPolyline(Canvas& canvas, const std::vector<Point>& points, bool thin) {
    if (!thin) {
        canvas.Polyline(points.data(), static_cast<int>(points.size()));
        return;
    }
    const std::vector<Point> kept = ThinToColumns(points.data(), points.size());
    canvas.Polyline(kept.data(), static_cast<int>(kept.size()));
}

}  // namespace

void DrawCutPolyline(Canvas& canvas, const std::vector<Point>& points, const Rect& clip,
                     bool thin) {
    const bool allInside =
        std::all_of(points.begin(), points.end(), [&](Point p) { return Inside(p, clip); });
    if (allInside) {
        DrawPolyline(canvas, points, thin);
        return;
    }
    std::vector<Point> run;
    auto flush = [&] {
        if (run.size() >= 2) DrawPolyline(canvas, run, thin);
        run.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        Point a = points[i - 1];
        Point b = points[i];
        if (!CutSegment(a, b, clip)) {
            flush();
            continue;
        }
        if (run.empty() || run.back() != a) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        // A cut end leaves the area: the next visible part starts a new polyline.
        if (b != points[i]) flush();
    }
    flush();
}

void DrawCutRectangle(Canvas& canvas, const Rect& r, const Rect& clip) {
    Rect cut = r;
    if (!CutRectangle(cut, clip)) return;
    // Wholly inside: drawn as given, corners in the caller's order.
    const bool whole = cut.Width() == std::abs(r.Width()) && cut.Height() == std::abs(r.Height());
    canvas.Rectangle(whole ? r : cut);
}

}  // namespace kv::chart
