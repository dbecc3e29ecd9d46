// The checks made on every destination's picture: each expected text shows whole, each series
// shape shows its colour, and nothing is drawn outside the picture's rectangle.
#pragma once

#include <string>
#include <vector>

#include "Expected.h"

namespace kv::chart::test {

// Where a point of the chart's drawing lands in a destination's picture: at
// offset + (p - origin) * scale.
struct Placement {
    Point offset;
    Point origin;
    double scale = 1.0;

    double X(double x) const { return offset.x + (x - origin.x) * scale; }
    double Y(double y) const { return offset.y + (y - origin.y) * scale; }
    bool Exact() const { return scale == 1.0; }
};

// Appends one line per fault found to problems.
void CheckTexts(const Expected& expected, const Picture& picture, const Placement& at,
                std::vector<std::string>& problems);
void CheckShapes(const Expected& expected, const Picture& picture, const Placement& at,
                 std::vector<std::string>& problems);
// Nothing but white outside `inside` (picture coordinates, right and bottom exclusive).
void CheckNothingOutside(const Picture& picture, const Rect& inside,
                         std::vector<std::string>& problems);

}  // namespace kv::chart::test
