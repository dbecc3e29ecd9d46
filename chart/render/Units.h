// Device-unit arithmetic shared by scaling, layout and the renderers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace kv::chart {

// Conversion to a device coordinate, truncating toward zero. Saturates instead of overflowing so
// that NaN, infinite or huge values (which reach here from user data) cannot be undefined
// behaviour: NaN gives 0, anything beyond the 32-bit range its nearest end.
inline std::int32_t Trunc(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (x <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(x);
}

// A margin of n units at the chart's output scale: trunc(n × unit).
inline std::int32_t Units(double n, double unit) {
    return Trunc(n * unit);
}

// Integer sums and differences of coordinates that came from saturated conversions must not
// overflow either; they are done in 64 bits and brought back the same way.
inline std::int32_t Clamp32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Graduation loops stop after this many steps: a tiny forced step must not hang a repaint.
constexpr int kMaxGraduations = 1000;
// Horizontal positions drawn at most (categories are 16-bit, so no category chart is cut).
constexpr std::int64_t kMaxPositions = 65536;

}  // namespace kv::chart
