// Drawing objects and shapes of the GDI canvas.
#include "chart/output/win32/GdiCanvas.h"

#include <algorithm>

namespace kv::chart {

namespace {

const Pen kInitialPen{PenStyle::Solid, 1, Rgb(0, 0, 0)};
constexpr std::size_t kMaxCachedBrushes = 16;
const Brush kInitialBrush = Brush::Solid(Rgb(255, 255, 255));

POINT ToPoint(Point p) {
    return POINT{p.x, p.y};
}

// Whether a rectangle outlined in the colour it is filled with can be filled in one pattern
// blit instead (the same pixels, cheaper, and scatter charts draw one per point): a
// screen or memory context without a palette (where a brush could dither but a pen not), with
// plain pixel coordinates and the plain copy mix.
bool FillsLikeRectangle(HDC dc, SurfaceKind kind) {
    if (kind != SurfaceKind::Window && kind != SurfaceKind::Control && kind != SurfaceKind::None)
        return false;
    int bits = 0;
    const DWORD type = GetObjectType(dc);
    if (type == OBJ_DC) {
        bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    } else if (type == OBJ_MEMDC) {
        // A memory context draws into its bitmap, whatever the screen's depth.
        BITMAP bitmap{};
        if (GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bitmap, &bitmap) != 0)
            bits = bitmap.bmBitsPixel * bitmap.bmPlanes;
    }
    return bits >= 15 && GetMapMode(dc) == MM_TEXT && GetGraphicsMode(dc) == GM_COMPATIBLE &&
           GetROP2(dc) == R2_COPYPEN;
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, const Rect& drawingRect, SurfaceKind kind)
    : dc_(dc),
      drawingRect_(drawingRect),
      kind_(kind),
      originalPen_(GetCurrentObject(dc, OBJ_PEN)),
      originalBrush_(GetCurrentObject(dc, OBJ_BRUSH)),
      originalFont_(GetCurrentObject(dc, OBJ_FONT)),
      pen_(kInitialPen),
      selectedPen_(kInitialPen),
      brush_(kInitialBrush),
      selectedBrush_(kInitialBrush),
      fillsLikeRectangle_(FillsLikeRectangle(dc, kind)) {
    // A fresh context's objects: the renderers' "current pen" is black and the brush white,
    // whatever the destination had selected before.
    SelectObject(dc_, GetStockObject(BLACK_PEN));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    font_.SetFace("System");
}

// The order is part of what a metafile records (each object it used is deleted by a record of
// its own), so it is spelled out rather than left to the members' destruction.
GdiCanvas::~GdiCanvas() {
    if (clipped_) Unclip();
    savedClip_.reset();
    SelectObject(dc_, originalPen_);
    SelectObject(dc_, originalBrush_);
    SelectObject(dc_, originalFont_);
    ownedPen_.reset();
    brushes_.clear();
    if (screen_) {
        SelectObject(screen_->get(), screenFont_);
        screen_.reset();
    }
    // Deleted only now that no context has them selected.
    for (FontEntry& entry : fonts_) entry.second.reset();
}

void GdiCanvas::SetPen(const Pen& pen) {
    pen_ = pen;
}

void GdiCanvas::RealisePen() {
    if (pen_ == selectedPen_) return;
    platform::GdiObject<HPEN> created;
    HGDIOBJ chosen = GetStockObject(pen_.style == PenStyle::Null ? NULL_PEN : BLACK_PEN);
    if (pen_.style != PenStyle::Null && pen_ != kInitialPen) {
        created.reset(CreatePen(static_cast<int>(pen_.style), pen_.width, pen_.color));
        if (created) chosen = created.get();
    }
    SelectObject(dc_, chosen);
    ownedPen_ = std::move(created);
    selectedPen_ = pen_;
}

void GdiCanvas::SetBrush(const Brush& brush) {
    brush_ = brush;
}

void GdiCanvas::RealiseBrush() {
    if (brush_ == selectedBrush_) return;
    HGDIOBJ chosen = GetStockObject(brush_.hollow ? NULL_BRUSH : WHITE_BRUSH);
    if (!brush_.hollow && brush_ != kInitialBrush) {
        auto known = std::find_if(brushes_.begin(), brushes_.end(),
                                  [&](const auto& entry) { return entry.first == brush_; });
        if (known == brushes_.end()) {
            platform::GdiObject<HBRUSH> created(CreateSolidBrush(brush_.color));
            if (created) {
                if (brushes_.size() >= kMaxCachedBrushes) {
                    // The oldest one that is not selected goes.
                    auto old = std::find_if(brushes_.begin(), brushes_.end(), [&](const auto& e) {
                        return !(e.first == selectedBrush_);
                    });
                    brushes_.erase(old);
                }
                brushes_.emplace_back(brush_, std::move(created));
                known = brushes_.end() - 1;
            }
        }
        if (known != brushes_.end()) chosen = known->second.get();
    }
    SelectObject(dc_, chosen);
    selectedBrush_ = brush_;
}

void GdiCanvas::MoveTo(Point p) {
    MoveToEx(dc_, p.x, p.y, nullptr);
}

void GdiCanvas::LineTo(Point p) {
    RealisePen();
    ::LineTo(dc_, p.x, p.y);
}

void GdiCanvas::Rectangle(const Rect& r) {
    RealisePen();
    RealiseBrush();
    // A one-pixel pen's outline covers the rectangle's edge pixels; in the brush's colour the
    // whole rectangle is one fill. Rectangles under 2 x 2 keep GDI's own rules.
    if (fillsLikeRectangle_ && pen_.style == PenStyle::Solid && pen_.width <= 1 && !brush_.hollow &&
        pen_.color == brush_.color && r.right - r.left >= 2 && r.bottom - r.top >= 2) {
        PatBlt(dc_, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
        return;
    }
    ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

namespace {

std::vector<POINT> ToPoints(const Point* points, int count) {
    std::vector<POINT> converted(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) converted[static_cast<std::size_t>(i)] = ToPoint(points[i]);
    return converted;
}

}  // namespace

// A metafile record counts its points in 16 signed bits, and Wine's recorder reads far past the
// points of a longer line: a long line is drawn as runs of at most this many points, each
// starting where the last one ended.
constexpr int kMaxPolylineRun = 16384;

void GdiCanvas::Polyline(const Point* points, int count) {
    if (count <= 1) return;
    RealisePen();
    const std::vector<POINT> converted = ToPoints(points, count);
    for (int first = 0; first < count - 1; first += kMaxPolylineRun - 1)
        ::Polyline(dc_, converted.data() + first, std::min(kMaxPolylineRun, count - first));
}

void GdiCanvas::Polygon(const Point* points, int count) {
    if (count <= 0) return;
    RealisePen();
    RealiseBrush();
    const std::vector<POINT> corners = ToPoints(points, count);
    ::Polygon(dc_, corners.data(), count);
}

void GdiCanvas::Ellipse(const Rect& box) {
    RealisePen();
    RealiseBrush();
    ::Ellipse(dc_, box.left, box.top, box.right, box.bottom);
}

void GdiCanvas::Pie(const Rect& box, Point start, Point end) {
    RealisePen();
    RealiseBrush();
    ::Pie(dc_, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

void GdiCanvas::Arc(const Rect& box, Point start, Point end) {
    RealisePen();
    ::Arc(dc_, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y);
}

void GdiCanvas::ClipTo(const Rect& r) {
    if (clipped_) Unclip();
    // Whatever clipping the destination had is kept aside and given back by Unclip.
    if (!savedClip_) savedClip_.reset(CreateRectRgn(0, 0, 0, 0));
    hadClip_ = savedClip_ && GetClipRgn(dc_, savedClip_.get()) == 1;
    clipped_ = IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom) != ERROR;
}

void GdiCanvas::Unclip() {
    if (!clipped_) return;
    SelectClipRgn(dc_, hadClip_ ? savedClip_.get() : nullptr);
    clipped_ = false;
}

}  // namespace kv::chart
