// The popup menu: platform menus built from the chart's menu tree, and what each command does.
#include "chart/output/win32/PopupMenu.h"

#include "chart/model/Chart.h"
#include "chart/model/MenuNode.h"
#include "chart/model/Registry.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Export.h"
#include "chart/output/win32/FontDialog.h"

namespace kv::chart {

namespace {

void AppendItem(HMENU menu, MenuNode& node, std::int64_t item) {
    const std::uint16_t id = node.Id(item);
    const char* text = node.Text(item);
    if (id == kMenuSeparator) {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (text == nullptr || *text == '\0') return;  // an emptied item is left out
    const UINT checked = node.State(item) == 1 ? MF_CHECKED : MF_UNCHECKED;
    if (MenuNode* submenu = node.Submenu(item)) {
        HMENU popup = BuildMenu(*submenu);
        AppendMenuA(menu, MF_STRING | MF_POPUP | checked, reinterpret_cast<UINT_PTR>(popup), text);
    } else {
        AppendMenuA(menu, MF_STRING | checked, id, text);
    }
}

// Type list items and the type each one gives.
struct TypeCommand {
    std::uint16_t id;
    std::int32_t type;
};
constexpr TypeCommand kTypeCommands[] = {
    {kMenuPie, kTypePie},     {kMenuLine, kTypeCurve},        {kMenuColumn, kTypeColumn},
    {kMenuPie3D, kTypePie3D}, {kMenuColumn3D, kTypeColumn3D}, {kMenuScatter, kTypeScatter}};

void ChangeChartType(Chart& chart, std::int32_t type) {
    if (chart.module == nullptr) return;
    // The old object is gone after the change; only the new one is used from here on.
    Chart* changed = ChangeType(*chart.module, chart, type);
    if (changed != nullptr) changed->Refresh();
}

bool HandleTypeCommand(Chart& chart, WPARAM command) {
    for (const TypeCommand& entry : kTypeCommands) {
        if (command == entry.id) {
            ChangeChartType(chart, entry.type);
            return true;
        }
    }
    return false;
}

void HandleSettingCommand(Chart& chart, HWND window, WPARAM command) {
    switch (command) {
        case kMenuTitleFont:
        case kMenuAxisTitleFont:
        case kMenuLegendFont:
        case kMenuLabelFont:
            if (ChooseSlotFont(chart, window, static_cast<std::uint16_t>(command))) chart.Refresh();
            return;
        case kMenuLegendNone:
        case kMenuLegendRight:
        case kMenuLegendLeft:
            chart.SetLegendPosition(static_cast<std::int32_t>((command - kMenuLegendNone) / 10));
            chart.Refresh();
            return;
        case kMenuHorizontalGrid:
            chart.SetHorizontalGrid(chart.current.horizontalGrid == 0 ? 1 : 0);
            chart.Refresh();
            return;
        case kMenuVerticalGrid:
            chart.SetVerticalGrid(chart.current.verticalGrid == 0 ? 1 : 0);
            chart.Refresh();
            return;
        case kMenuSaveAs:
            SaveChartAs(chart);
            return;
        case kMenuPrint:
            PrintWithDialog(chart, window);
            return;
        default:
            return;
    }
}

}  // namespace

HMENU BuildMenu(MenuNode& node) {
    node.ReleaseHandles();
    HMENU menu = CreatePopupMenu();
    node.handle = reinterpret_cast<Handle>(menu);
    if (menu == nullptr) return nullptr;
    for (std::int64_t item = 1; item <= node.Count(); ++item) AppendItem(menu, node, item);
    return menu;
}

void ShowPopupMenu(Chart& chart, HWND window, int x, int y) {
    POINT at{x, y};
    ClientToScreen(window, &at);
    // The one language rule: English only for English; this used to show the English menu for
    // any code but 0.
    MenuNode& tree = chart.language == kv::Language::English ? chart.englishMenu : chart.frenchMenu;
    HMENU menu = BuildMenu(tree);
    if (menu == nullptr) return;
    // The chosen item comes back later as WM_COMMAND to the window.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, window, nullptr);
}

void HandleMenuCommand(HWND window, WPARAM command) {
    Chart* chart = ChartOfWindow(window);
    if (chart == nullptr) return;
    if (HandleTypeCommand(*chart, command)) return;
    HandleSettingCommand(*chart, window, command);
}

void ReleaseMenuHandle(Handle menu) {
    HMENU handle = reinterpret_cast<HMENU>(menu);
    if (handle != nullptr && IsMenu(handle)) DestroyMenu(handle);
}

}  // namespace kv::chart
