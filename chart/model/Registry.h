// The charts and fonts of one module object, and the registry operations the commands (and the
// popup menu's type change) call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "chart/model/Chart.h"
#include "chart/model/Containers.h"
#include "chart/model/Font.h"
#include "chart/model/Handles.h"
#include "framework/Component.h"

namespace kv::chart {

// The chart component's module object: the framework part (language, message file, instance)
// and the two registries, which it owns and releases when it is destroyed.
struct ChartModule : kv::ModuleCore {
    explicit ChartModule(const kv::Component& component) : kv::ModuleCore(component) {}
    // Releases the fonts, then detaches and destroys every chart in registry order.
    ~ChartModule() override;

    PtrArray<Chart> charts;
    FontRegistry fonts;
};

// Capitalises a to z of name in place, then finds the first chart of that name (A to Z compared
// without regard to case); null when none.
Chart* FindChart(ChartModule& module, char* name);
// Same search without touching the caller's text.
Chart* FindChartByName(ChartModule& module, const char* name);
// Destroys (after detaching) any chart of that name, makes a new one of the type and appends it.
// Null when the registry is full.
Chart* CreateChart(ChartModule& module, Handle instance, const char* name, std::int32_t type);
// Detaches the chart, removes it from the registry and destroys it.
void DestroyChart(ChartModule& module, Chart& chart);
// Replaces the chart by a new object of the type that carries everything over; returns it.
Chart* ChangeType(ChartModule& module, Chart& chart, std::int32_t type);

}  // namespace kv::chart
