// Every number shown on a chart: graduation labels, bar values, sector values and percentages.
#pragma once

#include <string>
#include <vector>

namespace kv::chart {

// Every function takes the decimal separator of the drawing: whoever starts a drawing reads the
// user's setting once (chart/output, DecimalSetting.h) and passes it down.

// "%f", trailing zeros and a bare point removed, the point replaced by separator.
std::string FormatValue(double value, char separator);
// Six significant digits, in exponent form when the value is very large or small ("1e+300").
std::string FormatCompact(double value, char separator);
// Rounded to decimals places, then FormatValue and "%".
std::string FormatPercent(double value, int decimals, char separator);
// A sector value, cut (not rounded) to fewer decimals the wider the data range.
std::string FormatValueForRange(double value, double largest, double smallest, char separator);
// Decimals the sector percentages need so that the smallest non-zero share shows a digit.
int PercentDecimals(bool showPercent, const std::vector<double>& values, double total);

}  // namespace kv::chart
