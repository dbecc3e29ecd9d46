// The popup menu's font dialog for one of the chart's four font slots and its colour.
#pragma once

#include <cstdint>

#include "platform/win32/KvWindows.h"

namespace kv::chart {

class Chart;

// item: the font command (2010 title, 2020 axis titles, 2030 legend, 2040 labels). True when the
// user confirmed and the slot's font and colour were replaced (the settings then count as
// changed).
bool ChooseSlotFont(Chart& chart, HWND owner, std::uint16_t item);

}  // namespace kv::chart
