// Every number shown on a chart: graduation labels, bar values, sector values and percentages.
#pragma once

#include <string>
#include <vector>

namespace kv::chart {

// The decimal separator of the user's settings (win32: profile "INTL"/"sDecimal", default ".";
// native: SetDecimalSeparator, default "."). Read for every label unless a drawing holds a
// DecimalSeparatorScope, which reads it once for the whole drawing.
char DecimalSeparator();
#ifndef _WIN32
void SetDecimalSeparator(char separator);
#endif

class DecimalSeparatorScope {
public:
    DecimalSeparatorScope();
    ~DecimalSeparatorScope();
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    bool outermost_;
};

// "%f", trailing zeros and a bare point removed, the point replaced by separator.
std::string FormatValue(double value, char separator);
std::string FormatValue(double value);
// Six significant digits, in exponent form when the value is very large or small ("1e+300").
std::string FormatCompact(double value, char separator);
std::string FormatCompact(double value);
// Rounded to decimals places, then FormatValue and "%".
std::string FormatPercent(double value, int decimals, char separator);
std::string FormatPercent(double value, int decimals);
// A sector value, cut (not rounded) to fewer decimals the wider the data range.
std::string FormatValueForRange(double value, double largest, double smallest, char separator);
std::string FormatValueForRange(double value, double largest, double smallest);
// Decimals the sector percentages need so that the smallest non-zero share shows a digit.
int PercentDecimals(bool showPercent, const std::vector<double>& values, double total);

}  // namespace kv::chart
