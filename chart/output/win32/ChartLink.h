// The link from a window (the chart window, or a control while it shows a chart) to its chart: a
// window property named "ZRTKVGraph", set through the global atom of that name, whose value is a
// global-memory block holding the chart's address. Hosts and tools that look for the property
// find it under that name.
#pragma once

#include "platform/win32/KvWindows.h"

namespace kv::chart {

class Chart;

// Links the window to the chart, replacing (and releasing) any earlier link. False when the
// block or the property cannot be made.
bool SetChartLink(HWND window, Chart* chart);
// The chart linked to the window, or null.
Chart* ChartOfWindow(HWND window);
// Removes the window's link and releases its block, but only when it links to that chart (null:
// whatever it links to), so one chart never unlinks another.
void RemoveChartLink(HWND window, const Chart* chart);

}  // namespace kv::chart
