// Where a printed chart goes on the page and at what scale: pure arithmetic on device pixels and
// millimetres, so that it can be checked without a printer.
#pragma once

#include <cstdint>

namespace kv::chart {

struct PageRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const PageRect& other) const {
        return left == other.left && top == other.top && right == other.right &&
               bottom == other.bottom;
    }
};

// The printer's page: pixels and millimetres as the device reports them.
struct PageMetrics {
    std::int32_t horzRes = 0, vertRes = 0;    // pixels
    std::int32_t horzSize = 0, vertSize = 0;  // millimetres
};

// The rectangle given in millimetres (all 0: the whole page less 5 pixels each side), in device
// pixels. A device that reports no pixels counts as an 800 x 600 page printed whole; one that
// reports no millimetres is printed whole as well rather than dividing by zero.
PageRect PrintTargetRect(const PageMetrics& page, std::int16_t left, std::int16_t top,
                         std::int16_t right, std::int16_t bottom);

struct PrintFit {
    PageRect rect;      // the target shrunk to the chart's proportions, anchored top-left
    double unit = 1.0;  // printed size over drawn size
};

// Fits a chart drawn at width x height (the drawing rectangle's size) into the target.
PrintFit FitChartToTarget(const PageRect& target, std::int32_t width, std::int32_t height);

}  // namespace kv::chart
