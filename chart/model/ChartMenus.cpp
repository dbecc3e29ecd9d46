// The popup menu's description, built once per language when a chart is created.
#include <memory>

#include "chart/model/Chart.h"
#include "chart/model/Messages.h"
#include "chart/model/Registry.h"
#include "framework/Messages.h"

namespace kv::chart {

namespace {

constexpr std::size_t kMenuTextSize = 255;

struct MenuItem {
    std::uint16_t id;
    std::uint32_t message;
};

struct MenuList {
    std::uint16_t id;
    std::uint32_t message;
    const MenuItem* items;
    int count;
};

constexpr MenuItem kTypeItems[] = {{kMenuPie, 8},    {kMenuLine, 9},      {kMenuColumn, 10},
                                   {kMenuPie3D, 11}, {kMenuColumn3D, 12}, {kMenuScatter, 13}};
constexpr MenuItem kFontItems[] = {
    {kMenuTitleFont, 15}, {kMenuAxisTitleFont, 16}, {kMenuLegendFont, 17}, {kMenuLabelFont, 18}};
constexpr MenuItem kLegendItems[] = {
    {kMenuLegendNone, 20}, {kMenuLegendRight, 21}, {kMenuLegendLeft, 22}};
constexpr MenuItem kGridItems[] = {{kMenuHorizontalGrid, 24}, {kMenuVerticalGrid, 25}};

// The last figure of each row is the loop bound in BuildMenu and is not derived from the array, so
// it must change with the item list above.
constexpr MenuList kLists[] = {
    {kMenuTypeList, 14, kTypeItems, 6},
    {kMenuFontList, 19, kFontItems, 4},
    {kMenuLegendList, 23, kLegendItems, 3},
    {kMenuGridList, 26, kGridItems, 2},
};

// Fetches message texts for one chart in one language. All results share a single buffer, so a
// returned text lasts only until the next Load, and a caller that needs it longer must copy it.
class MenuTexts {
public:
    MenuTexts(const Chart& chart, kv::Language language)
        : instance_(reinterpret_cast<KvInstance>(chart.instance)),
          path_(chart.module ? chart.module->messagePath : ""),
          language_(language) {}

    // The text of a message, "" when neither the message file nor the resources have it.
    const char* Load(std::uint32_t message) {
        // Emptied before the call and again on failure, so that neither the previous text nor a
        // partly written one can appear as this item's label.
        buffer_[0] = '\0';
        if (!LoadMessage(instance_, path_, message, buffer_, sizeof buffer_, language_,
                         kChartMessageSection)) {
            buffer_[0] = '\0';
        }
        return buffer_;
    }

private:
    KvInstance instance_;
    // Borrowed from the chart's module, or an empty literal without one, so this object must not
    // outlive the module.
    const char* path_;
    kv::Language language_;
    char buffer_[kMenuTextSize] = {};
};

// Clearing first lets the same menu be rebuilt without doubled entries. Each submenu is filled
// completely before its ownership passes to the parent, since sub is null after the move.
void BuildMenu(MenuNode& menu, MenuTexts& texts) {
    menu.Clear();
    for (const MenuList& list : kLists) {
        auto sub = std::make_unique<MenuNode>();
        for (int i = 0; i < list.count; ++i) {
            sub->AddItem(list.items[i].id, texts.Load(list.items[i].message), nullptr, 0);
        }
        menu.AddItem(list.id, texts.Load(list.message), std::move(sub), 0);
    }
    menu.AddItem(kMenuSeparator, "", nullptr, 0);
    menu.AddItem(kMenuSaveAs, texts.Load(28), nullptr, 0);
    menu.AddItem(kMenuPrint, texts.Load(27), nullptr, 0);
}

}  // namespace

// Reads the chart's instance and module, so both must be set before this call. Each language has
// its own MenuTexts because the language is fixed at construction.
void Chart::InitMenus() {
    MenuTexts english(*this, kv::Language::English);
    BuildMenu(englishMenu, english);
    MenuTexts french(*this, kv::Language::French);
    BuildMenu(frenchMenu, french);
}

}  // namespace kv::chart
