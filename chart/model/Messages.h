// Message numbers of the chart component (texts in ChartMessages.def).
#pragma once

#include <cstdint>

#include "framework/Messages.h"

namespace kv::chart {

enum ChartMessage : std::int32_t {
    kMsgNoDestination = 1,
    kMsgIncorrectData = 2,
    kMsgBadParameter = 3,
    kMsgDataOverflow = 4,
    kMsgChartNotCreated = 6,
    kMsgFontNotCreated = 7,
    kMsgBounds = 29,
    kMsgSaveTitle = 30,
};

constexpr std::uint16_t kChartMessageSection = 6;

// The native build's string table, made from ChartMessages.def.
extern const kv::MessageTable kChartMessages;

}  // namespace kv::chart
