// GDI's drawing rules as smooth geometry: where a pen's centre line runs for a rectangle, an
// ellipse or a pie given as a GDI box, the angles of a pie's rays, the dash patterns of the pen
// styles, and how a logical font becomes a family, a weight, a slant and a size. The cairo
// canvas and the SVG writer draw from these, so a chart has one geometry in every file format.
#pragma once

#include <string>
#include <vector>

#include "chart/model/Geometry.h"

namespace kv::chart {

// An axis-aligned ellipse (or rectangle) in floating-point device units.
struct SmoothBox {
    double cx = 0.0;
    double cy = 0.0;
    double rx = 0.0;
    double ry = 0.0;
};

// The centre line of the outline GDI draws for a box: a one-pixel pen covers the pixels from
// left to right - 1, so the line runs through their centres.
SmoothBox OutlineBox(const Rect& box);
// What a figure without an outline fills: GDI leaves the right column and bottom row out.
SmoothBox FillOnlyBox(const Rect& box);

// A pie's or an arc's sweep on the ellipse of box, in cairo's angles (y down), from the ray
// through start counterclockwise on screen to the ray through end: `to` < `from`, by a whole
// turn when both rays coincide (GDI then draws the whole ellipse).
struct Sweep {
    double from = 0.0;
    double to = 0.0;
};
Sweep PieSweep(const SmoothBox& ellipse, Point start, Point end);

// The pen's width on a smooth surface (GDI draws width 0 as one pixel) and its dash pattern, in
// device units; empty for a solid pen.
double PenWidth(const Pen& pen);
std::vector<double> DashPattern(const Pen& pen);

// The family, weight and slant a logical font asks for. GDI's bitmap "System" font has no
// outline; the sans-serif face every platform has stands in for it.
struct FontChoice {
    std::string family;
    bool bold = false;
    bool italic = false;
};
FontChoice ChooseFont(const FontDescription& font);
// The cell height a logical font asks for: GDI reads a positive height as the cell, a negative
// one as the character height (the em); 0 is the system font's cell.
constexpr int kDefaultCellHeight = 16;

// Code page 1252 text as UTF-8.
std::string Utf8FromCp1252(std::string_view text);

}  // namespace kv::chart
