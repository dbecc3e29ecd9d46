#pragma once

#include <cstdint>

#include "converter/Streams.h"

namespace kv::converter {

// The size a GIF asks for: the larger of its logical screen and its first frame in each
// direction, read from the stream's current position. False when the header is cut short.
bool ReadGifSize(InputStream& stream, uint32_t& width, uint32_t& height);

// Whether the first image of an icon file (the one the library loads) has a bitmap header the
// library's icon reader can take: it trusts the header's height and bit count when it sizes
// the read of the pixels, and overruns the picture it allocated when they lie. An icon stored
// as PNG is left to the PNG reader. Reads from the stream's current position.
bool IsSoundIcon(InputStream& stream);

}  // namespace kv::converter
