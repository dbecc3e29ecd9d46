// Pie chart geometry shared by the flat and 3D pies: layout boxes, sector shares and angles.
#pragma once

#include <vector>

#include "chart/model/Chart.h"

namespace kv::chart {

constexpr double kQuarterTurn = 1.570796326795;
constexpr double kHalfTurn = kFullTurn / 2;
// A 3D pie's sector reaches this far (radians) into the next one, hiding the seam.
constexpr double kSeamOverlap = 0.02;
// The start angles (from 90 degrees up to, not including, 270) at which a 3D pie draws its first
// sector's starting edge once more, over the rim. Each bound lies a shade below its turn, so a
// start of exactly 90 degrees is in and one of 270 is out.
constexpr double kSeamFrontFrom = 1.5707963267;
constexpr double kSeamFrontTo = 4.71238898;
// 157.0796326795 = a quarter turn in hundredths: percentages 0..100 map onto a full turn.
constexpr double kQuarterTurnPercent = 157.0796326795;

struct PieLayout {
    Rect titleBox;
    Rect legendBox;
    Rect labelArea;
    Rect pieBox;
};

// |value| of series 1 at every category.
std::vector<double> SectorValues(const Chart& chart);
double SectorTotal(const std::vector<double>& values);
// Mid angle of the sector whose share starts at remaining percentage p (counterclockwise from
// three o'clock, y up).
double MidAngle(double startAngle, double remaining, double share);

// Title, legend, label area and pie box for this drawing (draws nothing). The sector numbers
// are measured as DrawSectorTexts writes them: percentages with decimals places, and separator.
PieLayout LayoutPieChart(PieChart& chart, Canvas& canvas, double total, int decimals,
                         char separator);
// The sector texts (label, value, percentage) of every category around the pie.
void DrawSectorTexts(PieChart& chart, Canvas& canvas, const PieLayout& layout, double total,
                     int decimals, char separator);
// Largest pull-out over the categories, at least 0.
std::int32_t MaxPullOut(const PieChart& chart);

}  // namespace kv::chart
