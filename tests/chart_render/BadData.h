// The bad data every chart type must draw on every destination without crash, hang or anything
// outside its picture: shared by the recording-canvas tests and the Windows destination tests.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "chart/model/Chart.h"

namespace kv::chart::test {

inline const std::int32_t kChartTypes[] = {kTypePie,   kTypeColumn,   kTypeCurve,
                                           kTypePie3D, kTypeColumn3D, kTypeScatter};

struct DataCase {
    const char* name;
    std::vector<std::vector<double>> series;

    // 65,000 categories: drawn without labels, values or percentages, which would be 195,000
    // texts in a pie.
    bool Long() const { return series.size() == 1 && series[0].size() > 1000; }
};

inline const DataCase kBadData[] = {
    {"empty", {}},
    {"zeros", {{0, 0, 0}, {0, 0, 0}}},
    {"NaN", {{std::nan(""), 1, 2}, {3, std::nan(""), 4}}},
    {"infinite", {{HUGE_VAL, 1, -HUGE_VAL}, {2, 3, 4}}},
    {"huge", {{DBL_MAX, -DBL_MAX, 1}, {1e300, -1e300, 0}}},
    {"tiny", {{1e-300, 2e-300}, {DBL_MIN, 0}}},
    {"one value", {{7}}},
};

// The cases above, and many series and many categories.
inline std::vector<DataCase> BadDataWithManySeriesAndCategories() {
    std::vector<DataCase> cases(std::begin(kBadData), std::end(kBadData));
    cases.push_back({"15 series", std::vector<std::vector<double>>(15, {3, -2, 8})});
    cases.push_back({"65000 categories", {std::vector<double>(65000, 1.0)}});
    cases.back().series[0][7] = -4;
    return cases;
}

// Title on top, legend on the right, and every label a type can show (but for the long case).
inline void ShowEverything(Chart& chart, const DataCase& data) {
    chart.current.titlePosition = kTitleTop;
    chart.current.title.Assign("Title");
    chart.current.legendPosition = kLegendRight;
    chart.showLabel = chart.showPercent = chart.showValue = data.Long() ? 0 : 1;
}

}  // namespace kv::chart::test
