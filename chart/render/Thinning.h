// Shapes left out where the device cannot show them: more points or markers than the plot has
// pixel columns. Every rule here gives the same pixels as the full drawing on a raster device;
// coordinates are the destination's own device units, so a printer or a metafile keeps what its
// own resolution shows.
#pragma once

#include <vector>

#include "chart/render/Canvas.h"

namespace kv::chart {

// Of each run of consecutive points in one pixel column, the first, the highest, the lowest and
// the last, in their order (M4). A polyline of width 1 through them covers the same pixels: in a
// column the full line runs up and down between the same extremes, and the lines between columns
// join the same points.
std::vector<Point> ThinToColumns(const Point* points, std::size_t count);

// Square markers of one colour outlined in that colour (half size half, as the scatter draws
// them: from (x - half + 1, y - half + 1) to (x + half, y + half)), as fewer rectangles that cover
// the same pixels: of consecutive markers in one column, those repeated in one place are drawn
// once and those that touch or overlap become one taller rectangle. Order does not matter between
// markers of one colour.
std::vector<Rect> MergeMarkers(const std::vector<Point>& centres, std::int32_t half);

}  // namespace kv::chart
