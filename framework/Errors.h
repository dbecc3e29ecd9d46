// Telling the host why a command failed: the error block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/HostRecords.h"

namespace kv {

constexpr std::size_t kErrorTextBlockSize = 601;
constexpr std::size_t kErrorMessageSize = 501;

// The severity an error block carries.
constexpr std::int16_t kSeverityWarning = 1;
constexpr std::int16_t kSeverityError = 2;

// Fills the error block of `param` with the severity, the number and the message text in the
// module's language, stores the number at offset 39, and returns 0 for the failing command to
// return. The module object hears of the error first (ModuleCore::BeforeErrorBlock).
std::int32_t ReportError(_stKRPARAM* param, std::int16_t severity, std::int32_t number);

// Request 9: releases the texts of the listed entries (null ones skipped) and the list, then
// clears the block.
void ReleaseErrorBlock(_stERRBLOCK* block);

}  // namespace kv
