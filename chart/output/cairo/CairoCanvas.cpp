// Drawing objects and shapes of the cairo canvas.
#include "chart/output/cairo/CairoCanvas.h"

#include <cairo.h>

#include <cmath>

#include "chart/output/cairo/CairoTextCache.h"

namespace kv::chart {

namespace {

const Pen kInitialPen{PenStyle::Solid, 1, Rgb(0, 0, 0)};
constexpr double kTurn = 6.283185307179586;

// A line of a one-pixel pen runs through the pixels' centres.
double Centre(std::int32_t v) {
    return v + 0.5;
}

}  // namespace

CairoCanvas::CairoCanvas(cairo_t* cr, const Rect& drawingRect, SurfaceKind kind,
                         CairoTextCache* texts)
    : cr_(cr),
      ownTexts_(texts == nullptr ? std::make_unique<CairoTextCache>() : nullptr),
      texts_(texts == nullptr ? ownTexts_.get() : texts),
      drawingRect_(drawingRect),
      kind_(kind),
      pen_(kInitialPen),
      raster_(cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_save(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // GDI fills a polygon in alternate mode.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    // Unrounded metrics: the PNG, the PDF and the SVG (measured on an image) get one layout.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr_, options);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr_, &matrix);
    texts_->Begin(matrix);
    font_.SetFace("System");
}

CairoCanvas::~CairoCanvas() {
    cairo_restore(cr_);
}

void CairoCanvas::SetSourceColor(Color color) {
    cairo_set_source_rgb(cr_, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

void CairoCanvas::StrokeWithPen() {
    SetSourceColor(pen_.color);
    cairo_set_line_width(cr_, PenWidth(pen_));
    // A one-pixel line covers its last pixel too, as the axes' corners need.
    cairo_set_line_cap(cr_, pen_.width <= 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    const std::vector<double> dashes = DashPattern(pen_);
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0.0);
    cairo_stroke(cr_);
}

void CairoCanvas::FillAndStroke(bool fill) {
    const bool outline = pen_.style != PenStyle::Null;
    if (fill && !brush_.hollow) {
        SetSourceColor(brush_.color);
        if (outline) {
            // An unbroken outline covers every edge of the fill with its own anti-aliased edge:
            // under it a sharp fill moves an edge pixel by a few levels at most, and on pixels
            // cairo fills it in a fraction of the time of an anti-aliased one (a pie's sectors).
            if (raster_ && DashPattern(pen_).empty()) {
                const cairo_antialias_t antialias = cairo_get_antialias(cr_);
                cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
                cairo_fill_preserve(cr_);
                cairo_set_antialias(cr_, antialias);
            } else {
                cairo_fill_preserve(cr_);
            }
        } else {
            cairo_fill(cr_);
        }
    }
    if (outline) {
        StrokeWithPen();
    } else {
        cairo_new_path(cr_);
    }
}

void CairoCanvas::LineTo(Point p) {
    if (pen_.style != PenStyle::Null) {
        cairo_move_to(cr_, Centre(position_.x), Centre(position_.y));
        cairo_line_to(cr_, Centre(p.x), Centre(p.y));
        StrokeWithPen();
    }
    position_ = p;
}

void CairoCanvas::Polyline(const Point* points, int count) {
    if (count <= 1 || pen_.style == PenStyle::Null) return;
    cairo_move_to(cr_, Centre(points[0].x), Centre(points[0].y));
    for (int i = 1; i < count; ++i) cairo_line_to(cr_, Centre(points[i].x), Centre(points[i].y));
    StrokeWithPen();
}

void CairoCanvas::Rectangle(const Rect& r) {
    const bool outline = pen_.style != PenStyle::Null;
    const SmoothBox b = outline ? OutlineBox(r) : FillOnlyBox(r);
    // Without an outline the fill ends on pixel edges, as GDI's does, and stays sharp.
    const double inset = outline ? 0.0 : 0.5;
    cairo_rectangle(cr_, b.cx - b.rx - inset, b.cy - b.ry - inset, 2 * b.rx + 2 * inset,
                    2 * b.ry + 2 * inset);
    FillAndStroke(true);
}

void CairoCanvas::Polygon(const Point* points, int count) {
    if (count <= 0) return;
    cairo_move_to(cr_, Centre(points[0].x), Centre(points[0].y));
    for (int i = 1; i < count; ++i) cairo_line_to(cr_, Centre(points[i].x), Centre(points[i].y));
    cairo_close_path(cr_);
    FillAndStroke(true);
}

void CairoCanvas::EllipsePath(const SmoothBox& e) {
    if (e.rx <= 0.0 || e.ry <= 0.0) {
        cairo_move_to(cr_, e.cx - e.rx, e.cy - e.ry);
        cairo_line_to(cr_, e.cx + e.rx, e.cy + e.ry);
        return;
    }
    cairo_save(cr_);
    cairo_translate(cr_, e.cx, e.cy);
    cairo_scale(cr_, e.rx, e.ry);
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, kTurn);
    cairo_restore(cr_);  // the path stays; the pen is not squeezed with the circle
    cairo_close_path(cr_);
}

void CairoCanvas::Ellipse(const Rect& box) {
    EllipsePath(OutlineBox(box));
    FillAndStroke(true);
}

void CairoCanvas::ArcPath(const SmoothBox& e, Point start, Point end) {
    const Sweep sweep = PieSweep(e, start, end);
    cairo_save(cr_);
    cairo_translate(cr_, e.cx, e.cy);
    cairo_scale(cr_, e.rx > 0.0 ? e.rx : 1e-3, e.ry > 0.0 ? e.ry : 1e-3);
    cairo_arc_negative(cr_, 0.0, 0.0, 1.0, sweep.from, sweep.to);
    cairo_restore(cr_);  // the path stays; the pen is not squeezed with the ellipse
}

void CairoCanvas::Pie(const Rect& box, Point start, Point end) {
    const SmoothBox e = OutlineBox(box);
    cairo_move_to(cr_, e.cx, e.cy);
    ArcPath(e, start, end);
    cairo_close_path(cr_);
    FillAndStroke(true);
}

void CairoCanvas::Arc(const Rect& box, Point start, Point end) {
    cairo_new_sub_path(cr_);
    ArcPath(OutlineBox(box), start, end);
    FillAndStroke(false);
}

void CairoCanvas::ClipTo(const Rect& r) {
    cairo_reset_clip(cr_);
    cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
    cairo_clip(cr_);
    clipped_ = true;
}

void CairoCanvas::Unclip() {
    if (!clipped_) return;
    cairo_reset_clip(cr_);
    clipped_ = false;
}

}  // namespace kv::chart
