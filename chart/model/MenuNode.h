// One level of a chart's popup menu, kept as a description; the output layer builds the platform
// menu from it each time the menu is shown (BuildMenu, in chart/output) and stores its handle in
// the node, which releases it when it is destroyed or rebuilt.
#pragma once

#include <cstdint>
#include <memory>

#include "chart/model/Containers.h"
#include "chart/model/Handles.h"

namespace kv::chart {

// Item identifiers of the popup menu.
enum MenuId : std::uint16_t {
    kMenuSeparator = 0,
    kMenuTypeList = 10,
    kMenuFontList = 20,
    kMenuLegendList = 30,
    kMenuGridList = 40,
    kMenuPrint = 50,
    kMenuSaveAs = 60,
    kMenuPie = 1010,
    kMenuLine = 1020,
    kMenuColumn = 1030,
    kMenuPie3D = 1040,
    kMenuColumn3D = 1050,
    kMenuScatter = 1060,
    kMenuTitleFont = 2010,
    kMenuAxisTitleFont = 2020,
    kMenuLegendFont = 2030,
    kMenuLabelFont = 2040,
    kMenuLegendNone = 3010,
    kMenuLegendRight = 3020,
    kMenuLegendLeft = 3030,
    kMenuHorizontalGrid = 4010,
    kMenuVerticalGrid = 4020,
};

class MenuNode {
public:
    MenuNode() = default;
    MenuNode(const MenuNode&) = delete;
    MenuNode& operator=(const MenuNode&) = delete;
    ~MenuNode();

    // Appends one item; the text is copied and the submenu owned from then on. False when full.
    bool AddItem(std::uint16_t id, const char* text, std::unique_ptr<MenuNode> submenu,
                 std::uint16_t state);
    // Every item with that id, at this level and below, gets a copy of the text / the state.
    void SetItemText(std::uint16_t id, const char* text);
    void SetItemState(std::uint16_t id, std::uint16_t state);
    // Appends deep copies of all of other's items.
    void CopyFrom(const MenuNode& other);
    // Destroys every item (and the platform menus built from this level and below).
    void Clear();

    std::uint16_t Count() const { return ids_.Count(); }
    // Items are numbered from 1; out-of-range numbers give 0, "" and null.
    std::uint16_t Id(std::int64_t item) const;
    const char* Text(std::int64_t item) const;
    std::uint16_t State(std::int64_t item) const;
    MenuNode* Submenu(std::int64_t item) const;

    // The platform menu last built from this level (0 when none); see Output::ReleaseMenu.
    Handle handle = 0;
    // Releases the platform menus built from this level and its submenus.
    void ReleaseHandles();

private:
    void ForgetHandles();

    DynArray<std::uint16_t> ids_;
    PtrArray<TextValue> texts_;
    DynArray<std::uint16_t> states_;
    PtrArray<MenuNode> submenus_;
};

}  // namespace kv::chart
