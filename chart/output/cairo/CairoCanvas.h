// The chart canvas over a cairo context: anti-aliased lines, edges and text, on an image (the
// PNG file, and the smooth window, control and BMP on Windows) or on a vector surface (PDF). It
// keeps GDI's geometry (GdiShapes.h), so a smooth drawing is the GDI drawing with soft edges.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "chart/output/cairo/GdiShapes.h"
#include "chart/render/Canvas.h"

typedef struct _cairo cairo_t;

namespace kv::chart {

class CairoTextCache;

class CairoCanvas : public Canvas {
public:
    // The context stays the caller's; the canvas leaves it in the state it found it. Texts are
    // shaped into `texts` when the caller keeps one for its next drawings on the same kind of
    // surface, else into the canvas's own.
    CairoCanvas(cairo_t* cr, const Rect& drawingRect, SurfaceKind kind,
                CairoTextCache* texts = nullptr);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    SurfaceKind Kind() const override { return kind_; }
    bool AntiAliased() const override { return true; }
    Rect DrawingRect() const override { return drawingRect_; }

    void SetPen(const Pen& pen) override { pen_ = pen; }
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    Brush CurrentBrush() const override { return brush_; }

    void MoveTo(Point p) override { position_ = p; }
    void LineTo(Point p) override;
    void Polyline(const Point* points, int count) override;
    void Rectangle(const Rect& r) override;
    void Polygon(const Point* points, int count) override;
    void Ellipse(const Rect& box) override;
    void Pie(const Rect& box, Point start, Point end) override;
    void Arc(const Rect& box, Point start, Point end) override;

    void SetFont(const FontDescription& font) override;
    FontDescription CurrentFont() const override { return font_; }
    FontMetrics CurrentFontMetrics() override;
    void SetTextColor(Color color) override { textColor_ = color; }
    void SetTransparentText(bool transparent) override { transparentText_ = transparent; }
    void SetTextAlign(HAlign h, VAlign v) override;
    Size TextExtent(std::string_view text) override;
    void DrawTextAt(Point at, std::string_view text, const Rect& clip) override;

    void ClipTo(const Rect& r) override;
    void Unclip() override;

    // Where a text drawn at `at` starts its baseline, before the font's escapement turns it, and
    // how wide it is: what the SVG writer needs to place the same text.
    struct PlacedText {
        double dx = 0.0;  // from `at`, along the baseline
        double dy = 0.0;  // from `at`, across it (down)
        double width = 0.0;
        double ascent = 0.0;
        double descent = 0.0;
    };
    PlacedText Place(std::string_view utf8);
    // The font's size in device units (its em), as SetFont realised it.
    double FontSize() const { return emSize_; }

private:
    void SetSourceColor(Color color);
    // Fills the path with the brush, strokes it with the pen, and clears it.
    void FillAndStroke(bool fill);
    void StrokeWithPen();
    void EllipsePath(const SmoothBox& e);
    // GDI's arc of the ellipse e from the ray through start to the ray through end, anticlockwise,
    // added to the path.
    void ArcPath(const SmoothBox& e, Point start, Point end);
    void RealiseFont();

    cairo_t* cr_;
    std::unique_ptr<CairoTextCache> ownTexts_;
    CairoTextCache* texts_;
    Rect drawingRect_;
    SurfaceKind kind_;
    Pen pen_;
    Brush brush_;
    Point position_;
    FontDescription font_;
    bool fontRealised_ = false;
    double emSize_ = 0.0;
    double ascent_ = 0.0;
    double descent_ = 0.0;
    Color textColor_ = 0;
    bool transparentText_ = false;
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    bool clipped_ = false;
    // Drawing on pixels (an image), not on a vector page.
    bool raster_ = false;
};

}  // namespace kv::chart
