// The chart canvas that writes SVG: the shapes of the cairo canvas's geometry as SVG elements,
// and every text as a <text> element with its font family, so the file can be searched and read.
// Text is measured by cairo on the same fonts the PNG and PDF files are drawn with, so the three
// files have one layout.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "chart/output/cairo/CairoCanvas.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kv::chart {

class SvgCanvas : public Canvas {
public:
    SvgCanvas(const Rect& drawingRect, int width, int height);
    ~SvgCanvas() override;
    SvgCanvas(const SvgCanvas&) = delete;
    SvgCanvas& operator=(const SvgCanvas&) = delete;

    SurfaceKind Kind() const override { return SurfaceKind::Control; }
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

    void SetFont(const FontDescription& font) override { measure_->SetFont(font); }
    FontDescription CurrentFont() const override { return measure_->CurrentFont(); }
    FontMetrics CurrentFontMetrics() override { return measure_->CurrentFontMetrics(); }
    void SetTextColor(Color color) override { textColor_ = color; }
    void SetTransparentText(bool transparent) override { transparentText_ = transparent; }
    void SetTextAlign(HAlign h, VAlign v) override;
    Size TextExtent(std::string_view text) override { return measure_->TextExtent(text); }
    void DrawTextAt(Point at, std::string_view text, const Rect& clip) override;

    void ClipTo(const Rect& r) override;
    void Unclip() override;

    // The whole document; the canvas can draw no more afterwards.
    std::string Finish();

private:
    std::string Stroke() const;
    std::string Fill() const;
    std::string ClipId(const Rect& r);
    void Shape(const std::string& element, bool fill);
    std::string SweepPath(const Rect& box, Point start, Point end, bool closed) const;

    Rect drawingRect_;
    int width_;
    int height_;
    cairo_surface_t* scratch_ = nullptr;
    cairo_t* scratchContext_ = nullptr;
    std::unique_ptr<CairoCanvas> measure_;
    Pen pen_;
    Brush brush_;
    Point position_;
    Color textColor_ = 0;
    bool transparentText_ = false;
    HAlign hAlign_ = HAlign::Left;
    bool clipped_ = false;
    std::map<std::tuple<int, int, int, int>, std::string> clipIds_;
    std::string defs_;
    std::string body_;
};

}  // namespace kv::chart
