// The two text primitives of every renderer, and the scoped drawing-object helpers they share.
#pragma once

#include <string_view>

#include "chart/render/Canvas.h"

namespace kv::chart {

// Anchor codes of DrawTextInBox: centre, middle-left, middle-right, then top, bottom rows.
enum TextAnchor : int {
    kAnchorCentre = 0,
    kAnchorMiddleLeft = 1,
    kAnchorMiddleRight = 2,
    kAnchorTopCentre = 3,
    kAnchorTopLeft = 4,
    kAnchorTopRight = 5,
    kAnchorBottomCentre = 6,
    kAnchorBottomLeft = 7,
    kAnchorBottomRight = 8,
};

// Extent in the current font, each side plus 2 units of margin.
Size MeasureText(Canvas& canvas, std::string_view text, double unit);
// Draws the text at the anchor of code inside box, clipped to it; rotated text runs upward.
void DrawTextInBox(Canvas& canvas, std::string_view text, const Rect& box, int code, bool rotated,
                   double unit);

// Font, colour and transparent background for one group of texts.
void UseTextStyle(Canvas& canvas, const FontDescription& font, Color color);

// Selects a pen (or brush) for the scope and gives the previous one back at its end, the way the
// renderers create, select, restore and delete their GDI objects.
class PenScope {
public:
    PenScope(Canvas& canvas, const Pen& pen) : canvas_(canvas), previous_(canvas.CurrentPen()) {
        canvas.SetPen(pen);
    }
    ~PenScope() { canvas_.SetPen(previous_); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;
    const Pen& Previous() const { return previous_; }

private:
    Canvas& canvas_;
    Pen previous_;
};

class BrushScope {
public:
    BrushScope(Canvas& canvas, const Brush& brush)
        : canvas_(canvas), previous_(canvas.CurrentBrush()) {
        canvas.SetBrush(brush);
    }
    ~BrushScope() { canvas_.SetBrush(previous_); }
    BrushScope(const BrushScope&) = delete;
    BrushScope& operator=(const BrushScope&) = delete;

private:
    Canvas& canvas_;
    Brush previous_;
};

// Restricts drawing to an area for the scope, except in a file: metafiles are never clipped.
class ClipScope {
public:
    ClipScope(Canvas& canvas, const Rect& area)
        : canvas_(canvas), active_(canvas.Kind() != SurfaceKind::File) {
        if (active_) canvas.ClipTo(area);
    }
    ~ClipScope() {
        if (active_) canvas_.Unclip();
    }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    Canvas& canvas_;
    bool active_;
};

// The grey of grid lines and of the plot frame when a grid is on.
inline Pen GridPen() {
    return Pen{PenStyle::Solid, 1, Rgb(150, 150, 150)};
}

// The pen of series s: solid in its colour, or on a printer one of five styles by (s − 1) mod 5.
Pen SeriesPen(SurfaceKind kind, std::int32_t series, Color color);

// The dark shade of a colour used for 3D faces: each component less 50, not below 0.
Color DarkColor(Color c);

}  // namespace kv::chart
