#include "chart/output/PrintLayout.h"

#include <algorithm>

namespace kv::chart {

namespace {

std::int32_t MmToPixels(std::int32_t pixels, std::int16_t mm, std::int32_t sizeMm) {
    // The page position is kept as a 16-bit number, as the rectangle arrives.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(double(pixels) * mm / sizeMm));
}

}  // namespace

PageRect PrintTargetRect(const PageMetrics& page, std::int16_t left, std::int16_t top,
                         std::int16_t right, std::int16_t bottom) {
    std::int32_t horz = page.horzRes, vert = page.vertRes;
    bool whole = left == 0 && top == 0 && right == 0 && bottom == 0;
    if (horz == 0 && vert == 0) {
        horz = 800;
        vert = 600;
        whole = true;
    }
    if (page.horzSize <= 0 || page.vertSize <= 0) whole = true;
    if (whole) return {5, 5, horz - 5, vert - 5};
    return {MmToPixels(horz, left, page.horzSize), MmToPixels(vert, top, page.vertSize),
            MmToPixels(horz, right, page.horzSize), MmToPixels(vert, bottom, page.vertSize)};
}

PrintFit FitChartToTarget(const PageRect& target, std::int32_t width, std::int32_t height) {
    // A degenerate drawing rectangle (a window shrunk to nothing) still gets a finite scale.
    const double w = std::max(width, 1), h = std::max(height, 1);
    const double sx = (target.right - target.left) / w;
    const double sy = (target.bottom - target.top) / h;
    PrintFit fit;
    fit.unit = sy < sx ? sy : sx;
    fit.rect = target;
    fit.rect.right = target.left + static_cast<std::int32_t>(w * fit.unit);
    fit.rect.bottom = target.top + static_cast<std::int32_t>(h * fit.unit);
    return fit;
}

}  // namespace kv::chart
