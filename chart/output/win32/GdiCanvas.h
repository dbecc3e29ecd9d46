// The chart canvas over a GDI device context: window, control bitmap, metafile recording,
// printer or export bitmap. It owns every pen, brush, font and region it creates and gives the
// context back with its original objects selected.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "chart/render/Canvas.h"
#include "platform/win32/Handles.h"

namespace kv::chart {

class GdiCanvas : public Canvas {
public:
    GdiCanvas(HDC dc, const Rect& drawingRect, SurfaceKind kind);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    SurfaceKind Kind() const override { return kind_; }
    Rect DrawingRect() const override { return drawingRect_; }

    void SetPen(const Pen& pen) override;
    Pen CurrentPen() const override { return pen_; }
    void SetBrush(const Brush& brush) override;
    Brush CurrentBrush() const override { return brush_; }

    void MoveTo(Point p) override;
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
    void SetTextColor(Color color) override;
    void SetTransparentText(bool transparent) override;
    void SetTextAlign(HAlign h, VAlign v) override;
    Size TextExtent(std::string_view text) override;
    void DrawTextAt(Point at, std::string_view text, const Rect& clip) override;

    void ClipTo(const Rect& r) override;
    void Unclip() override;

private:
    HFONT Realise(const FontDescription& font);
    // The pen and brush asked for are created and selected only when a shape is drawn with them:
    // a renderer that sets a series' pen or brush and then draws nothing (a bar narrower than a
    // pixel, a line of one point) costs no GDI object, and a metafile records none.
    void RealisePen();
    void RealiseBrush();
    // A metafile cannot measure: its text is measured on the screen in the same font.
    HDC MeasuringDC();

    using FontEntry = std::pair<FontDescription, platform::GdiObject<HFONT>>;

    HDC dc_;
    Rect drawingRect_;
    SurfaceKind kind_;
    HGDIOBJ originalPen_;
    HGDIOBJ originalBrush_;
    HGDIOBJ originalFont_;
    Pen pen_;          // asked for
    Pen selectedPen_;  // selected in the context
    platform::GdiObject<HPEN> ownedPen_;
    Brush brush_;
    Brush selectedBrush_;
    // Brushes created during this drawing, the oldest first: 3D blocks switch between a colour
    // and its dark shade at every face, which then costs a selection, not a new brush.
    std::vector<std::pair<Brush, platform::GdiObject<HBRUSH>>> brushes_;
    FontDescription font_;
    HFONT selectedFont_ = nullptr;
    // Fonts realised during this drawing: labels switch between a few fonts many times, and
    // creating a GDI font is the costly part of drawing text.
    std::vector<FontEntry> fonts_;
    std::optional<platform::WindowDC> screen_;
    HGDIOBJ screenFont_ = nullptr;
    platform::GdiObject<HRGN> savedClip_;
    bool hadClip_ = false;
    bool clipped_ = false;
    // Set when a rectangle outlined in its fill colour may be drawn as a plain fill.
    bool fillsLikeRectangle_ = false;
};

}  // namespace kv::chart
