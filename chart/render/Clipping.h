// Shapes cut to an area by the renderer itself. A metafile is not clipped while it is recorded,
// and its coordinates are 16-bit: a bar or line reaching far outside the plot would wrap round
// and come back reversed. Cut here, every destination gets the same geometry, inside the area.
#pragma once

#include <vector>

#include "chart/render/Canvas.h"

namespace kv::chart {

// Whether the pixel p is inside clip (right and bottom edges excluded).
bool Inside(Point p, const Rect& clip);
// The rectangle (corners in any order) cut to clip; false when nothing of it is inside.
// Rectangles, like clip, exclude their right and bottom edges.
bool CutRectangle(Rect& r, const Rect& clip);
// The segment from a to b cut to clip (right and bottom edges excluded); false when it misses.
bool CutSegment(Point& a, Point& b, const Rect& clip);
// The parts of the polyline inside clip, as polylines (one call when it never leaves); thin: each
// part thinned to its pixel columns (ThinToColumns), the same pixels in fewer points.
void DrawCutPolyline(Canvas& canvas, const std::vector<Point>& points, const Rect& clip,
                     bool thin = false);
// The rectangle cut to clip, drawn when something of it is inside.
void DrawCutRectangle(Canvas& canvas, const Rect& r, const Rect& clip);

}  // namespace kv::chart
