// The 22-byte header that turns a recorded Windows metafile into a placeable one: it gives readers
// the picture's bounds and scale, which a bare metafile does not carry.
#pragma once

#include <array>
#include <cstdint>

namespace kv::chart {

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
// Ten units per inch: readers then show the picture at its pixel coordinates as if each pixel
// were a tenth of an inch, which is the size older hosts were built around.
inline constexpr std::uint16_t kPlaceableUnitsPerInch = 10;
inline constexpr std::size_t kPlaceableHeaderSize = 22;

using PlaceableHeaderBytes = std::array<std::uint8_t, kPlaceableHeaderSize>;

// Bounds are cut to 16 bits, as the format stores them.
PlaceableHeaderBytes MakePlaceableHeader(std::int32_t left, std::int32_t top, std::int32_t right,
                                         std::int32_t bottom);

// Exclusive-or of the ten little-endian 16-bit words that precede the checksum field.
std::uint16_t PlaceableChecksum(const PlaceableHeaderBytes& header);

}  // namespace kv::chart
