// The chart component's messages (texts in ChartMessages.def) and its error table.
#pragma once

#include <cstdint>

#include "framework/Errors.h"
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
    kMsgUnknownFormat = 31,
    kMsgCannotWrite = 32,
    kMsgBadScale = 33,
    kMsgNotAvailable = 34,
};

constexpr std::uint16_t kChartMessageSection = 6;

// A chart's pending error (Chart::errorCode), set by its operations and turned into the command's
// result by CommandResult. Each code reports the message of the same number.
enum ChartError : std::int32_t {
    kErrorNone = 0,
    kErrorNoDestination = kMsgNoDestination,
    kErrorNoData = kMsgIncorrectData,
    kErrorBadParameter = kMsgBadParameter,
    kErrorDataOverflow = kMsgDataOverflow,
    kErrorUnknownFormat = kMsgUnknownFormat,
    kErrorCannotWrite = kMsgCannotWrite,
    kErrorBadScale = kMsgBadScale,
    kErrorNotAvailable = kMsgNotAvailable,
};

struct ChartErrorRule {
    ChartError code;
    std::int16_t severity;
};

// The pending codes that reach the host as an error block; any other code fails the command
// without one.
inline constexpr ChartErrorRule kChartErrorRules[] = {
    {kErrorNoDestination, kSeverityWarning}, {kErrorNoData, kSeverityWarning},
    {kErrorBadParameter, kSeverityError},    {kErrorDataOverflow, kSeverityError},
    {kErrorUnknownFormat, kSeverityError},   {kErrorCannotWrite, kSeverityError},
    {kErrorBadScale, kSeverityError},        {kErrorNotAvailable, kSeverityError},
};

// The native build's string table, made from ChartMessages.def.
extern const kv::MessageTable kChartMessages;

}  // namespace kv::chart
