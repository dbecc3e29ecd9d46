/*
 * Compares a rendered picture with the layout expected of it, pixel by pixel, and reports each
 * mismatch as a line of text instead of failing the test itself. Layout boxes are mapped to
 * picture coordinates through the caller's Placement, and its scale decides how strictly they are
 * judged: point by point at scale 1, by the extent of matching ink otherwise. The stray-pixel
 * check needs no layout, just a rectangle already in picture coordinates. The checks share no
 * state and append to the caller's list, so they can run in any order and add up.
 */
#include "Checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kv::chart::test {
namespace {

// On a picture of the drawing's own scale a glyph's pixels are where the layout put them; a
// scaled picture (the printed page) is searched around the scaled place.
constexpr int kInkTolerance = 64;
// Share of a text's ink points that must match: 18 of 20 pass, 17 do not.
constexpr double kInkShown = 0.9;
constexpr int kScaledInkTolerance = 100;
// Applied to width and height separately, so a text cut short in one direction fails even if the
// other is complete.
constexpr double kScaledInkSpan = 0.6;
constexpr int kShapeTolerance = 24;
constexpr int kScaledShapeTolerance = 60;
constexpr int kWhiteTolerance = 24;

std::string Describe(const Rect& r) {
    char text[80];
    std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

std::string Hex(Color c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// The chart box b as it lands in the picture, widened by `grow` pixels plus a share of its size.
Rect Place(const Rect& b, const Placement& at, int grow, double share) {
    const double left = at.X(b.left), top = at.Y(b.top), right = at.X(b.right),
                 bottom = at.Y(b.bottom);
    const double dx = grow + share * (right - left), dy = grow + share * (bottom - top);
    // Rounding goes outwards, so a fractional edge never loses a pixel. A side from 10 to 20 at
    // scale 1, with grow 2 and share 0.1, widens by 3 and becomes 7 to 23.
    return Rect{static_cast<int>(std::floor(left - dx)), static_cast<int>(std::floor(top - dy)),
                static_cast<int>(std::ceil(right + dx)), static_cast<int>(std::ceil(bottom + dy))};
}

// Bounding box of the pixels of `region` within tolerance of colour (empty when none).
Rect InkBox(const Picture& picture, const Rect& region, Color colour, int tolerance) {
    // Starts inside out, so the first matching pixel sets all four sides; with no match it stays
    // that way and counts as empty.
    Rect box{region.right, region.bottom, region.left, region.top};
    for (int y = region.top; y < region.bottom; ++y) {
        for (int x = region.left; x < region.right; ++x) {
            // A widened region may reach past the picture's edge, so the bounds test must come
            // before the pixel is read.
            if (!picture.Inside(x, y) || ColourDistance(picture.At(x, y), colour) > tolerance)
                continue;
            box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
        }
    }
    return box;
}

void CheckTextExact(const ExpectedText& text, const Picture& picture, const Placement& at,
                    std::vector<std::string>& problems) {
    std::size_t shown = 0;
    for (const Point& p : text.ink) {
        const Color c = picture.At(static_cast<int>(at.X(p.x)), static_cast<int>(at.Y(p.y)));
        shown += ColourDistance(c, text.color) <= kInkTolerance;
    }
    // A text without ink points passes here (0 >= 0), which also keeps the division below from
    // dividing by zero.
    if (shown >= kInkShown * text.ink.size()) return;
    problems.push_back("text \"" + text.text + "\" shows " +
                       std::to_string(100 * shown / text.ink.size()) + "% of its ink in " +
                       Describe(text.box));
}

void CheckTextScaled(const ExpectedText& text, const Picture& picture, const Placement& at,
                     std::vector<std::string>& problems) {
    // The unwidened box is the yardstick, while the search area is larger to absorb rounding and
    // shifted glyphs. A text placed 100 by 10 pixels needs ink spanning at least 60 by 6.
    const Rect want = Place(text.box, at, 0, 0.0);
    const Rect found =
        InkBox(picture, Place(text.box, at, 2, 0.1), text.color, kScaledInkTolerance);
    if (found.Width() >= kScaledInkSpan * want.Width() &&
        found.Height() >= kScaledInkSpan * want.Height())
        return;
    problems.push_back("text \"" + text.text + "\" expected over " + Describe(want) +
                       ", ink found over " + (found.IsEmpty() ? "nothing" : Describe(found)));
}

}  // namespace

void CheckTexts(const Expected& expected, const Picture& picture, const Placement& at,
                std::vector<std::string>& problems) {
    for (const ExpectedText& text : expected.texts) {
        if (at.Exact()) {
            CheckTextExact(text, picture, at, problems);
        } else {
            CheckTextScaled(text, picture, at, problems);
        }
    }
}

void CheckShapes(const Expected& expected, const Picture& picture, const Placement& at,
                 std::vector<std::string>& problems) {
    const int tolerance = at.Exact() ? kShapeTolerance : kScaledShapeTolerance;
    for (const ExpectedShape& shape : expected.shapes) {
        // Boxes of shapes include their right and bottom edges.
        const Rect edges{shape.box.left, shape.box.top, shape.box.right + 1, shape.box.bottom + 1};
        const Rect region = Place(edges, at, at.Exact() ? 1 : 2, 0.0);
        // One pixel close enough to the colour is sufficient: this proves presence, not the
        // shape's full extent.
        if (!InkBox(picture, region, shape.color, tolerance).IsEmpty()) continue;
        // The box named here is in the chart's coordinates, not the picture's.
        problems.push_back("series colour " + Hex(shape.color) + " missing in " +
                           Describe(shape.box));
    }
}

void CheckNothingOutside(const Picture& picture, const Rect& inside,
                         std::vector<std::string>& problems) {
    const Color white = Rgb(255, 255, 255);
    Rect strays{picture.width, picture.height, 0, 0};
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool in =
                x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
            // Near-white pixels are tolerated; the others are counted and gathered into one box,
            // so a fault gives a single line however many pixels stray.
            if (in || ColourDistance(picture.At(x, y), white) <= kWhiteTolerance) continue;
            ++count;
            strays = Rect{std::min(strays.left, x), std::min(strays.top, y),
                          std::max(strays.right, x + 1), std::max(strays.bottom, y + 1)};
        }
    }
    if (count > 0)
        problems.push_back(std::to_string(count) + " pixels drawn outside the picture " +
                           Describe(inside) + ", over " + Describe(strays));
}

}  // namespace kv::chart::test
