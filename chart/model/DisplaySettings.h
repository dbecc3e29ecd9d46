// The display settings a chart holds twice: `current` (in force, read by drawing) and `pending`
// (changed by commands, applied by Refresh).
#pragma once

#include <cstdint>

#include "chart/model/Containers.h"
#include "chart/model/Geometry.h"
#include "chart/model/Handles.h"

namespace kv::chart {

enum TargetKind : std::int32_t {
    kTargetWindow = 0,
    kTargetControl = 1,
    kTargetFile = 2,
    kTargetPrinter = 3,
    kTargetNone = 4,
};

enum TitlePosition : std::int32_t { kTitleNone = 0, kTitleTop = 1, kTitleBottom = 2 };
enum LegendPosition : std::int32_t { kLegendNone = 0, kLegendRight = 1, kLegendLeft = 2 };

// Copying copies every member, the texts as new copies (TextValue copies are deep).
struct DisplaySettings {
    Handle target = 0;           // see TargetKind: window, device context, or 0
    Handle savedBackground = 0;  // control's picture saved at attach (bitmap)
    Handle targetControl = 0;    // control's window
    std::int32_t targetKind = kTargetNone;
    Handle savedWndProc = 0;  // control's window procedure before the chart replaced it
    TextValue targetName;     // chart window title or metafile path; "" for a control
    TextValue title;
    std::int32_t titlePosition = kTitleNone;
    std::int32_t legendPosition = kLegendNone;
    Rect windowRect;  // screen coordinates of the chart window; all 0 = system's choice
    std::int32_t horizontalGrid = 0;
    std::int32_t verticalGrid = 0;
    std::int32_t xMinSet = 0;
    double xMin = 0.0;
    std::int32_t xMaxSet = 0;
    double xMax = 0.0;
    std::int32_t yRangeSet = 0;
    double yMin = 0.0;
    double yMax = 0.0;
    double xGraduation = 0.0;  // 0 = automatic
    double yGraduation = 0.0;
    TextValue xAxisTitle;
    TextValue yAxisTitle;
    std::int32_t columnSpacing = 10;
    std::int32_t relief = 10;
    std::int32_t pointSize = 2;
    std::int32_t linkPoints = 1;
};

}  // namespace kv::chart
