// Device-unit arithmetic shared by scaling, layout and the renderers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kv::chart {

// Coordinates are pinned to +-2^29: far beyond any device (GDI itself takes 2^27), and small
// enough that the few sums and differences layout makes of them cannot overflow 32 bits.
constexpr std::int32_t kCoordinateLimit = 1 << 29;

// Conversion to a device coordinate, truncating toward zero. Saturates instead of overflowing so
// that NaN, infinite or huge values (which reach here from user data) cannot be undefined
// behaviour: NaN gives 0, anything beyond the limit the limit.
inline std::int32_t Trunc(double x) {
    if (std::isnan(x)) return 0;
    if (x >= kCoordinateLimit) return kCoordinateLimit;
    if (x <= -kCoordinateLimit) return -kCoordinateLimit;
    return static_cast<std::int32_t>(x);
}

// A margin of n units at the chart's output scale: trunc(n × unit).
inline std::int32_t Units(double n, double unit) {
    return Trunc(n * unit);
}

// Integer sums of coordinates are done in 64 bits and pinned the same way.
inline std::int32_t Clamp32(std::int64_t v) {
    if (v > kCoordinateLimit) return kCoordinateLimit;
    if (v < -kCoordinateLimit) return -kCoordinateLimit;
    return static_cast<std::int32_t>(v);
}

// Graduation loops stop after this many steps: a tiny forced step must not hang a repaint.
constexpr int kMaxGraduations = 1000;
// Horizontal positions drawn at most (categories are 16-bit, so no category chart is cut).
constexpr std::int64_t kMaxPositions = 65536;

// Above this many bars (or legend rows), a renderer leaves out a shape that the next shape it
// draws covers exactly (the same outline in the same place): the same picture, in a number of
// calls that follows the plot's pixels instead of the table's size. Up to it every shape is drawn
// one by one as it always was (a chart of a few thousand bars draws quickly either way).
constexpr std::int64_t kManyShapes = 4096;

}  // namespace kv::chart
