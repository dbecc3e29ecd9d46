#pragma once

#include <cstdint>

#include "converter/Streams.h"

namespace kv::converter {

// The size a GIF asks for: the larger of its logical screen and its first frame in each
// direction, read from the stream's current position. False when the header is cut short.
bool ReadGifSize(InputStream& stream, uint32_t& width, uint32_t& height);

}  // namespace kv::converter
