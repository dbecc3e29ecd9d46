// Where a chart's texts and series must show at a destination: the chart is laid out and drawn
// as that destination draws it (same drawing rectangle, same kind, the screen's text metrics) on
// a probe that records, for every text, the pixels its ink covers when drawn whole and
// unclipped, and for every shape in a series colour, the box it covers.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/render/Canvas.h"
#include "host/win32/Picture.h"

namespace kv::chart::test {

using kvhost::Canvas32;
using kvhost::Picture;

// Largest difference of one channel.
inline int ColourDistance(Color a, Color b) {
    return std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                     std::abs(BlueOf(a) - BlueOf(b))});
}

struct ExpectedText {
    std::string text;
    Color color = 0;
    std::vector<Point> ink;  // the pixels the glyphs cover fully
    Rect box;                // their bounding box (right and bottom exclusive)
};

struct ExpectedShape {
    Color color = 0;
    Rect box;  // what the shape covers, outline included (right and bottom inclusive)
};

struct Expected {
    Rect drawingRect;
    std::vector<ExpectedText> texts;
    std::vector<ExpectedShape> shapes;
};

// The colours of the chart's series (of its sectors for a pie: one per category).
std::set<Color> SeriesColours(Chart& chart);

// Lays the chart out and draws it as a destination of `kind` whose drawing rectangle is rect.
Expected ExpectAt(Chart& chart, const Rect& rect, SurfaceKind kind);

}  // namespace kv::chart::test
