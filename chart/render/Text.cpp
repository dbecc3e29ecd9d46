/*
 * Places a text in a box by turning an anchor code into a point plus the alignments that say which
 * part of the text sits on it, and supplies the pens and shades that go with it. Measuring and
 * drawing both work on whatever font the canvas holds, so UseTextStyle or another font selection
 * has to come first. Upright and rotated text take separate anchor tables, because rotation swaps
 * the roles of text width and height.
 */
#include "chart/render/Text.h"

#include "chart/render/Style.h"
#include "chart/render/Units.h"

namespace kv::chart {

// The margin is truncated to whole device units before it is added: at unit 1.5 each side grows by
// 3, at 1.3 by 2.
Size MeasureText(Canvas& canvas, std::string_view text, double unit) {
    Size size = canvas.TextExtent(text);
    size.cx += Units(kChartStyle.textPadding, unit);
    size.cy += Units(kChartStyle.textPadding, unit);
    return size;
}

namespace {

struct Anchor {
    Point at;
    HAlign h;
    VAlign v;
};

Anchor HorizontalAnchor(const Rect& box, int code, Size size, std::int32_t u) {
    const std::int32_t cx = box.left + (box.right - box.left) / 2;
    // Vertical centring is done by hand, with the top edge on the point: in a box from 0 to 100, a
    // measured height of 20 gives 40.
    const std::int32_t middle = box.top + (box.bottom - box.top) / 2 - size.cy / 2;
    switch (code) {
        case kAnchorMiddleLeft:
            return {{box.left + u, middle}, HAlign::Left, VAlign::Top};
        case kAnchorMiddleRight:
            return {{box.right - u, middle}, HAlign::Right, VAlign::Top};
        case kAnchorTopCentre:
            return {{cx, box.top + u}, HAlign::Center, VAlign::Top};
        case kAnchorTopLeft:
            return {{box.left + u, box.top + u}, HAlign::Left, VAlign::Top};
        case kAnchorTopRight:
            return {{box.right - u, box.top + u}, HAlign::Right, VAlign::Top};
        case kAnchorBottomCentre:
            return {{cx, box.bottom - u}, HAlign::Center, VAlign::Bottom};
        case kAnchorBottomLeft:
            return {{box.left + u, box.bottom - u}, HAlign::Left, VAlign::Bottom};
        case kAnchorBottomRight:
            return {{box.right - u, box.bottom - u}, HAlign::Right, VAlign::Bottom};
        default:
            return {{cx, middle}, HAlign::Center, VAlign::Top};
    }
}

// Rotated text: the baseline runs upward, so "left" alignment puts the start of the text at the
// anchor (text going up from it), "right" its end (text hanging down from it), and the top of
// the glyph cell faces left.
Anchor RotatedAnchor(const Rect& box, int code, Size size, std::int32_t u) {
    // The measured height becomes the horizontal thickness here, so centring subtracts h / 2 from
    // x, and the right-hand corners step back by the whole h because the text extends rightwards
    // from its top edge.
    const std::int32_t cx = box.left + (box.right - box.left) / 2;
    const std::int32_t cy = box.top + (box.bottom - box.top) / 2;
    const std::int32_t h = size.cy;
    switch (code) {
        case kAnchorMiddleLeft:
            return {{box.left, cy}, HAlign::Center, VAlign::Top};
        case kAnchorMiddleRight:
            return {{box.right, cy}, HAlign::Center, VAlign::Bottom};
        case kAnchorTopCentre:
            return {{cx - h / 2, box.top + u}, HAlign::Right, VAlign::Top};
        case kAnchorTopLeft:
            return {{box.left + u, box.top + u}, HAlign::Right, VAlign::Top};
        case kAnchorTopRight:
            return {{box.right - h, box.top + u}, HAlign::Right, VAlign::Top};
        case kAnchorBottomCentre:
            return {{cx - h / 2, box.bottom - u}, HAlign::Left, VAlign::Top};
        case kAnchorBottomLeft:
            return {{box.left + u, box.bottom - u}, HAlign::Left, VAlign::Top};
        case kAnchorBottomRight:
            return {{box.right - h, box.bottom - u}, HAlign::Left, VAlign::Top};
        default:
            return {{cx - h / 2, cy}, HAlign::Center, VAlign::Top};
    }
}

// Derived from the metrics of the selected font, so it must be called before the rotated font is
// set. Escapement counts tenths of a degree: 900 is a quarter turn.
FontDescription RotatedFont(Canvas& canvas) {
    const FontMetrics metrics = canvas.CurrentFontMetrics();
    FontDescription font;
    font.height = metrics.height - 2;
    font.escapement = 900;
    font.weight = metrics.weight;
    font.italic = metrics.italic ? 1 : 0;
    font.underline = metrics.underline ? 1 : 0;
    font.strikeOut = metrics.strikeOut ? 1 : 0;
    font.SetFace(metrics.face);
    return font;
}

}  // namespace

void DrawTextInBox(Canvas& canvas, std::string_view text, const Rect& box, int code, bool rotated,
                   double unit) {
    // An empty text shows nothing (the background is transparent or unchanged around it).
    if (text.empty()) return;
    // Measured while the upright font is still selected, since RotatedAnchor expects the unrotated
    // height.
    const Size size = MeasureText(canvas, text, unit);
    const std::int32_t u = Trunc(unit);
    if (!rotated) {
        const Anchor a = HorizontalAnchor(box, code, size, u);
        canvas.SetTextAlign(a.h, a.v);
        canvas.DrawTextAt(a.at, text, box);
        return;
    }
    const FontDescription previous = canvas.CurrentFont();
    canvas.SetFont(RotatedFont(canvas));
    const Anchor a = RotatedAnchor(box, code, size, u);
    canvas.SetTextAlign(a.h, a.v);
    canvas.DrawTextAt(a.at, text, box);
    // The caller's font comes back, but the alignment set above stays on the canvas.
    canvas.SetFont(previous);
}

void UseTextStyle(Canvas& canvas, const FontDescription& font, Color color) {
    canvas.SetFont(font);
    canvas.SetTextColor(color);
    canvas.SetTransparentText(true);
}

Pen SeriesPen(SurfaceKind kind, std::int32_t series, Color color) {
    if (kind != SurfaceKind::Printer) return Pen{PenStyle::Solid, 1, color};
    // The second modulo keeps the index in 0..4 even for series below 1: series 6 gives 0 and
    // series 0 gives 4. Widening first keeps the subtraction from overflowing at the smallest
    // 32-bit value.
    const std::int64_t index = ((static_cast<std::int64_t>(series) - 1) % 5 + 5) % 5;
    return Pen{static_cast<PenStyle>(index), 1, color};
}

// Components darken independently, so (200, 60, 30) becomes (150, 10, 0).
Color DarkColor(Color c) {
    auto dark = [](int v) { return v > 50 ? v - 50 : 0; };
    return Rgb(dark(RedOf(c)), dark(GreenOf(c)), dark(BlueOf(c)));
}

}  // namespace kv::chart
