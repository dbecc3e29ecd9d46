/*
 * Turns doubles into chart text in stages: print with six decimals, strip or cut the text, then
 * put in the separator. The separator goes in last because the earlier stages look for '.'.
 * Percentages are rounded as numbers first and then take the same path, while the compact form
 * skips the stripping.
 */
#include "chart/render/Format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "chart/render/Units.h"

namespace kv::chart {

namespace {

// Beyond nine places the percentage no longer shows (FormatValue keeps six) and ten to that
// power would not fit the whole number it is computed in.
constexpr int kMaxPercentDecimals = 9;

// The first call only measures, since "%f" writes a huge double with hundreds of digits and no
// fixed buffer would suit.
std::string PrintFixed(double value) {
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// "2.500000" becomes "2.5" and "3.000000" becomes "3"; text without a point, such as "inf", stays
// as it is.
void StripZeros(std::string& text) {
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return;
    std::size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0') --end;
    text.resize(end == point + 1 ? point : end);
}

void ApplySeparator(std::string& text, char separator) {
    if (separator == '.') return;
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = separator;
}

}  // namespace

std::string FormatValue(double value, char separator) {
    std::string text = PrintFixed(value);
    StripZeros(text);
    ApplySeparator(text, separator);
    return text;
}

std::string FormatCompact(double value, char separator) {
    char text[32];
    // The longest results, such as "-1.23457e-308", fit well within 32 bytes.
    std::snprintf(text, sizeof text, "%.6g", value);
    std::string compact(text);
    ApplySeparator(compact, separator);
    return compact;
}

std::string FormatPercent(double value, int decimals, char separator) {
    if (decimals < 0) decimals = 0;
    if (decimals > kMaxPercentDecimals) decimals = kMaxPercentDecimals;
    std::int64_t power = 1;
    for (int i = 0; i < decimals; ++i) power *= 10;
    const double p = static_cast<double>(power);
    // Halves go up, towards positive infinity: 2.5 gives 3 and -2.5 gives -2 at no decimals.
    const double rounded = std::floor(value * p + 0.5) / p;
    return FormatValue(rounded, separator) + "%";
}

namespace {

// Decimals kept for a sector value; -1 keeps none and drops the point.
int RangeDecimals(double largest, double smallest) {
    double range = largest - smallest;
    if (range == 0.0) range = 1.0;
    range = std::fabs(range);
    // The negated test also catches NaN, which must not reach the conversion of the logarithm
    // below.
    if (!(range < 100.0)) return range > 500.0 || std::isnan(range) ? -1 : 1;
    if (range >= 1.0) return 2;
    // A zero range has become 1 above, so the logarithm is finite; a range of 0.01 gives -2 and so
    // 5 decimals.
    int d = Trunc(std::log10(range));
    if (d < -10) d = -10;
    return 3 - d;
}

}  // namespace

std::string FormatValueForRange(double value, double largest, double smallest, char separator) {
    std::string text = PrintFixed(value);
    StripZeros(text);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return text;
    const int decimals = RangeDecimals(largest, smallest);
    if (decimals < 0) {
        text.resize(point);
        return text;
    }
    // With 2 decimals "3.14159" is cut to "3.14"; shorter text is not padded.
    if (text.size() > point + 1 + static_cast<std::size_t>(decimals)) {
        text.resize(point + 1 + static_cast<std::size_t>(decimals));
    }
    ApplySeparator(text, separator);
    return text;
}

int PercentDecimals(bool showPercent, const std::vector<double>& values, double total) {
    if (!showPercent || total == 0.0) return 0;
    int decimals = 0;
    for (double v : values) {
        const double p = v * 100.0 / total;
        // Skips NaN, shares of 1% or more, and zero, whose logarithm is infinite.
        if (!(p < 1.0) || p == 0.0) continue;
        // A share of 0.05% has a logarithm of about -1.3, floored to -2, hence 2 decimals.
        const int d = std::abs(Trunc(std::floor(std::log10(std::fabs(p)))));
        if (d > decimals) decimals = d;
    }
    return decimals;
}

}  // namespace kv::chart
