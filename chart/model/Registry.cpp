/*
 * Finds, creates and destroys a module's charts, keyed by a name that is kept capitalised and cut
 * to a fixed length. CreateChart looks the name up first and destroys its old holder, so it adds
 * no duplicate. A chart is detached from its destination while it still exists, and only then
 * destroyed.
 */
#include "chart/model/Registry.h"

#include "chart/model/Font.h"
#include "chart/model/Output.h"

namespace kv::chart {

namespace {

char Capital(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A chart keeps its name cut to the longest text it stores: a longer name given to any command
// is cut the same way before it is compared, or that chart could never be reached again.
bool SameName(const std::string& chartName, const char* name) {
    std::size_t i = 0;
    for (; i < kMaxTextLength && name[i] != '\0'; ++i) {
        if (i >= chartName.size() || Capital(chartName[i]) != Capital(name[i])) return false;
    }
    // i is now the compared length of name, at most kMaxTextLength; a longer chart name is
    // rejected here, so "sale" does not find "SALES".
    return i == chartName.size();
}

std::uint16_t NumberOf(ChartModule& module, const Chart& chart) {
    return module.charts.Find([&](const std::unique_ptr<Chart>& c) { return c.get() == &chart; });
}

}  // namespace

ChartModule::~ChartModule() {
    fonts = FontRegistry{};
    for (auto& chart : charts) {
        if (chart) DetachDestination(*chart);
    }
    charts.Clear();
}

Chart* FindChartByName(ChartModule& module, const char* name) {
    if (name == nullptr) return nullptr;
    for (auto& chart : module.charts) {
        if (chart && SameName(chart->name, name)) return chart.get();
    }
    return nullptr;
}

Chart* FindChart(ChartModule& module, char* name) {
    if (name == nullptr) return nullptr;
    for (char* c = name; *c != '\0'; ++c) *c = Capital(*c);
    return FindChartByName(module, name);
}

void DestroyChart(ChartModule& module, Chart& chart) {
    DetachDestination(chart);
    module.charts.RemoveAt(NumberOf(module, chart));
}

Chart* CreateChart(ChartModule& module, Handle instance, const char* name, std::int32_t type) {
    // Removing the old chart first also frees its place, so a replacement still fits in a registry
    // that was full.
    if (Chart* old = FindChartByName(module, name)) DestroyChart(module, *old);
    std::unique_ptr<Chart> chart = MakeChart(type);
    chart->instance = instance;
    TextValue copy(name);
    chart->name = copy.Text();
    for (char& c : chart->name) c = Capital(c);
    chart->module = &module;
    chart->language = module.language;
    chart->InitMenus();
    Chart* made = chart.get();
    // chart is empty after the move, hence the pointer taken above; a chart the registry refuses
    // is destroyed on return.
    if (!module.charts.Append(std::move(chart))) return nullptr;
    return made;
}

}  // namespace kv::chart
