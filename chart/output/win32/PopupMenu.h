// The chart's popup menu: built from the chart's menu tree of its creation language, shown at a
// right-button press, and its commands carried out on the chart of the window.
#pragma once

#include "chart/model/Handles.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart {

class Chart;
class MenuNode;

// Builds the platform popup menu of the node (releasing the ones built before) and keeps its
// handle in the node, which owns it.
HMENU BuildMenu(MenuNode& node);
// x, y: client coordinates of the press in window.
void ShowPopupMenu(Chart& chart, HWND window, int x, int y);
void HandleMenuCommand(HWND window, WPARAM command);
// Releases a menu that BuildMenu made (0 is ignored).
void ReleaseMenuHandle(Handle menu);

}  // namespace kv::chart
