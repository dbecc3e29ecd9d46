#pragma once

#include <cstdint>

namespace kv::converter {

// Unweighted box average of 32-bit pixel words (blue, green, red in the low three bytes) from a
// width x height buffer into a newWidth x newHeight one; both sizes positive and different.
// Destination pixel (x, y) averages source columns trunc(x * sx) .. trunc((x + 1) * sx) - 1 and
// rows likewise (sx = width / newWidth in double precision), each channel truncated, fourth byte
// 0. Where that block is empty in either direction (an enlarged direction), the source word at
// the block's top-left corner is copied whole.
void ResampleBox(const uint32_t* source, int32_t width, int32_t height, uint32_t* target,
                 int32_t newWidth, int32_t newHeight);

}  // namespace kv::converter
