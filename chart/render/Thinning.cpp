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

std::vector<Rect> MergeMarkers(std::vector<Point> centres, std::int32_t half) {
    // By column, then row: sorted as one number each (the points of a scatter usually come in
    // column order already, which the check spares the sort).
    auto key = [](Point p) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x) ^ 0x80000000u) << 32 |
               (static_cast<std::uint32_t>(p.y) ^ 0x80000000u);
    };
    std::vector<std::uint64_t> keys(centres.size());
    for (std::size_t i = 0; i < centres.size(); ++i) keys[i] = key(centres[i]);
    if (!std::is_sorted(keys.begin(), keys.end())) std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    centres.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        centres[i] = Point{
            static_cast<std::int32_t>(static_cast<std::uint32_t>(keys[i] >> 32) ^ 0x80000000u),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(keys[i]) ^ 0x80000000u)};
    }
    // A marker covers the rows y - half + 1 .. y + half - 1: two in one column leave no row
    // between them while their centres are at most 2 half - 1 apart.
    const std::int64_t reach = 2 * static_cast<std::int64_t>(half) - 1;
    std::vector<Rect> merged;
    std::size_t i = 0;
    while (i < centres.size()) {
        std::size_t j = i;
        while (j + 1 < centres.size() && centres[j + 1].x == centres[i].x &&
               static_cast<std::int64_t>(centres[j + 1].y) - centres[j].y <= reach) {
            ++j;
        }
        const Point top = centres[i], bottom = centres[j];
        merged.push_back(
            Rect{top.x - half + 1, top.y - half + 1, bottom.x + half, bottom.y + half});
        i = j + 1;
    }
    return merged;
}

}  // namespace kv::chart
