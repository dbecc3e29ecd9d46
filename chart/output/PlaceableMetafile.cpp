/*
 * Builds the header field by field at fixed byte offsets, then completes it with a checksum over
 * what was written.
 */
#include "chart/output/PlaceableMetafile.h"

#include "platform/ByteOrder.h"

namespace kv::chart {

using platform::GetLe16;
using platform::PutLe16;
using platform::PutLe32;

PlaceableHeaderBytes MakePlaceableHeader(std::int32_t left, std::int32_t top, std::int32_t right,
                                         std::int32_t bottom) {
    PlaceableHeaderBytes header{};
    PutLe32(header.data(), kPlaceableKey);
    PutLe16(header.data() + 4, 0);  // handle
    PutLe16(header.data() + 6, static_cast<std::uint16_t>(left));
    PutLe16(header.data() + 8, static_cast<std::uint16_t>(top));
    PutLe16(header.data() + 10, static_cast<std::uint16_t>(right));
    PutLe16(header.data() + 12, static_cast<std::uint16_t>(bottom));
    PutLe16(header.data() + 14, kPlaceableUnitsPerInch);
    PutLe32(header.data() + 16, 0);  // reserved
    // Written last, because it covers bytes 0 to 19: bounds 0, 0, 640, 480 give 0x547B.
    PutLe16(header.data() + 20, PlaceableChecksum(header));
    return header;
}

std::uint16_t PlaceableChecksum(const PlaceableHeaderBytes& header) {
    std::uint16_t sum = 0;
    // Stopping at 20 leaves the stored checksum out, so a finished header gives the same sum
    // again.
    for (std::size_t offset = 0; offset < 20; offset += 2) sum ^= GetLe16(header.data() + offset);
    return sum;
}

}  // namespace kv::chart
