// The drawing surface every chart renderer draws on. The portable engine (layout, scaling, the
// renderers) knows only this interface and the model's value types (chart/model/Geometry.h);
// GdiCanvas (chart/output/win32) realises it over a device context and RecordingCanvas (tests)
// records every call with deterministic text metrics.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/model/Geometry.h"

namespace kv::chart {

// Text alignment relative to the reference point (GDI TA_* semantics).
enum class HAlign : std::int32_t { Left, Center, Right };
enum class VAlign : std::int32_t { Top, Bottom, Baseline };

// Same numbers as the chart's targetKind: a few drawing rules depend on the destination.
enum class SurfaceKind : std::int32_t { Window = 0, Control = 1, File = 2, Printer = 3, None = 4 };

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual SurfaceKind Kind() const = 0;
    // Whether edges are drawn anti-aliased (the smooth canvases). Shapes then meet without the
    // pixel gaps of aliased edges, and a shape that later ones cover whole need not be drawn.
    virtual bool AntiAliased() const { return false; }
    // The area the drawing may use (one device unit inside the destination on every side).
    virtual Rect DrawingRect() const = 0;

    // Current drawing objects. The initial pen is solid black of width 1, the initial brush solid
    // white, as in a fresh device context; "the current pen" in the renderers means this one.
    virtual void SetPen(const Pen& pen) = 0;
    virtual Pen CurrentPen() const = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual Brush CurrentBrush() const = 0;

    virtual void MoveTo(Point p) = 0;
    virtual void LineTo(Point p) = 0;
    // The lines through the points in order, as a MoveTo and LineTo calls would draw them.
    virtual void Polyline(const Point* points, int count) = 0;
    // Filled with the current brush, outlined with the current pen; corners in any order.
    virtual void Rectangle(const Rect& r) = 0;
    virtual void Polygon(const Point* points, int count) = 0;
    virtual void Ellipse(const Rect& box) = 0;
    // The sector of the ellipse in box from the ray through start counterclockwise (on screen) to
    // the ray through end; GDI Pie semantics.
    virtual void Pie(const Rect& box, Point start, Point end) = 0;
    virtual void Arc(const Rect& box, Point start, Point end) = 0;

    // Text. Fonts are descriptions; the backend realises them.
    virtual void SetFont(const FontDescription& font) = 0;
    virtual FontDescription CurrentFont() const = 0;
    virtual FontMetrics CurrentFontMetrics() = 0;
    virtual void SetTextColor(Color color) = 0;
    virtual void SetTransparentText(bool transparent) = 0;
    virtual void SetTextAlign(HAlign h, VAlign v) = 0;
    // Extent of the text in the current font, without any margin.
    virtual Size TextExtent(std::string_view text) = 0;
    // Draws at the reference point with the current alignment, clipped to clip.
    virtual void DrawTextAt(Point at, std::string_view text, const Rect& clip) = 0;

    // Restricts drawing to r until Unclip.
    virtual void ClipTo(const Rect& r) = 0;
    virtual void Unclip() = 0;
};

}  // namespace kv::chart
