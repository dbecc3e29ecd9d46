#include "chart/render/Thinning.h"

#include <algorithm>
#include <cstdint>

namespace kv::chart {

std::vector<Point> ThinToColumns(const Point* points, std::size_t count) {
    std::vector<Point> kept;
    kept.reserve(std::min<std::size_t>(count, 4096));
    std::size_t start = 0;
    while (start < count) {
        std::size_t end = start + 1;
        std::size_t low = start, high = start;
        for (; end < count && points[end].x == points[start].x; ++end) {
            // The first occurrence of each extreme: a later one at the same height adds nothing.
            if (points[end].y < points[low].y) low = end;
            if (points[end].y > points[high].y) high = end;
        }
        std::size_t picks[4] = {start, std::min(low, high), std::max(low, high), end - 1};
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && picks[i] == picks[i - 1]) continue;
            kept.push_back(points[picks[i]]);
        }
        start = end;
    }
    return kept;
}

std::vector<Rect> MergeMarkers(const std::vector<Point>& centres, std::int32_t half) {
    // A marker covers the rows y - half + 1 .. y + half - 1: two in one column leave no row
    // between them while their centres are at most 2 half - 1 apart.
    const std::int64_t reach = 2 * static_cast<std::int64_t>(half) - 1;
    std::vector<Rect> merged;
    std::vector<std::int32_t> rows;
    // Column by column as the points come (a scatter's points usually go along the axis): each
    // run of points in one column merged on its own. Points that come back to a column later
    // make a rectangle of their own, which covers nothing the first does not paint alike.
    std::size_t start = 0;
    while (start < centres.size()) {
        const std::int32_t x = centres[start].x;
        std::size_t end = start;
        rows.clear();
        for (; end < centres.size() && centres[end].x == x; ++end) rows.push_back(centres[end].y);
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        std::size_t i = 0;
        while (i < rows.size()) {
            std::size_t j = i;
            while (j + 1 < rows.size() && static_cast<std::int64_t>(rows[j + 1]) - rows[j] <= reach)
                ++j;
            merged.push_back(Rect{x - half + 1, rows[i] - half + 1, x + half, rows[j] + half});
            i = j + 1;
        }
        start = end;
    }
    return merged;
}

}  // namespace kv::chart
