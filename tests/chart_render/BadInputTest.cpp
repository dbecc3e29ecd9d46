#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "ChartFixture.h"

namespace kv::chart {
namespace {

const std::int32_t kTypes[] = {kTypePie,   kTypeColumn,   kTypeCurve,
                               kTypePie3D, kTypeColumn3D, kTypeScatter};

struct DataCase {
    const char* name;
    std::vector<std::vector<double>> series;
};

const DataCase kData[] = {
    {"empty", {}},
    {"zeros", {{0, 0, 0}, {0, 0, 0}}},
    {"NaN", {{std::nan(""), 1, 2}, {3, std::nan(""), 4}}},
    {"infinite", {{HUGE_VAL, 1, -HUGE_VAL}, {2, 3, 4}}},
    {"huge", {{DBL_MAX, -DBL_MAX, 1}, {1e300, -1e300, 0}}},
    {"tiny", {{1e-300, 2e-300}, {DBL_MIN, 0}}},
    {"one value", {{7}}},
};

const Rect kDestinations[] = {
    {1, 1, 639, 479},  // screen size
    {1, 1, 2, 2},      // 1 pixel
    {1, 1, 1, 1},      // nothing
    {5, 5, 1, 1},      // inverted
};

// Every type draws every kind of bad data into every destination, and finishes.
TEST(BadInput, DrawsWithoutHangingOrCrashing) {
    for (std::int32_t type : kTypes) {
        for (const DataCase& data : kData) {
            for (const Rect& r : kDestinations) {
                auto chart = ChartWith(type, data.series);
                chart->current.titlePosition = kTitleTop;
                chart->current.title.Assign("Title");
                chart->current.legendPosition = kLegendRight;
                chart->showLabel = chart->showPercent = chart->showValue = 1;
                RecordingCanvas canvas(r);
                chart->Draw(canvas, '.');
                EXPECT_LT(canvas.Ops().size(), 200000u) << type << " " << data.name;
            }
        }
    }
}

// Forced graduations and ranges that would make the loops run (almost) forever.
TEST(BadInput, TinyGraduationsAndHugeForcedRangesAreBounded) {
    for (std::int32_t type : kTypes) {
        auto chart = ChartWith(type, {{1, 5, 3}, {2, 4, 6}});
        chart->current.yGraduation = 1e-12;
        chart->current.xGraduation = 1e-12;
        chart->current.xMinSet = chart->current.xMaxSet = 1;
        chart->current.xMin = -2e9;
        chart->current.xMax = 2e9;
        chart->current.horizontalGrid = chart->current.verticalGrid = 1;
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        EXPECT_LT(canvas.Ops().size(), 2000000u) << type;
    }
}

// Bad data, many series and many categories, on a screen and in a file (which is not clipped):
// nothing is drawn outside the picture.
TEST(BadInput, EverythingStaysInThePicture) {
    std::vector<DataCase> cases(std::begin(kData), std::end(kData));
    cases.push_back({"15 series", std::vector<std::vector<double>>(15, {3, -2, 8})});
    cases.push_back({"65000 categories", {std::vector<double>(65000, 1.0)}});
    cases.back().series[0][7] = -4;
    for (std::int32_t type : kTypes) {
        for (const DataCase& data : cases) {
            const bool longCase = data.series.size() == 1 && data.series[0].size() > 1000;
            for (SurfaceKind kind : {SurfaceKind::File, SurfaceKind::Window}) {
                // the long case once, in the file that nothing clips, without 195,000 pie texts
                if (kind == SurfaceKind::Window && longCase) continue;
                auto chart = ChartWith(type, data.series);
                chart->current.titlePosition = kTitleTop;
                chart->current.title.Assign("Title");
                chart->current.legendPosition = kLegendRight;
                chart->showLabel = chart->showPercent = chart->showValue = longCase ? 0 : 1;
                RecordingCanvas canvas(kScreen, kind);
                chart->Draw(canvas, '.');
                ExpectWithin(canvas, kScreen, std::to_string(type) + " " + data.name);
            }
        }
    }
}

// A pull-out or relief far larger than the picture leaves a point or a flat chart: nothing is
// drawn outside the picture, no box is turned inside out, and the depth in use stays a third of
// the room at most.
TEST(BadInput, HugePullOutsAndReliefs) {
    for (double unit : {1.0, 1e6}) {
        for (std::int32_t type : {kTypePie, kTypePie3D, kTypeColumn3D}) {
            const std::string name = std::to_string(type) + " unit " + std::to_string(unit);
            auto chart = ChartWith(type, {{1, 2, 3}});
            if (type != kTypeColumn3D) {
                static_cast<PieChart&>(*chart).pullOuts.Append(100);
                static_cast<PieChart&>(*chart).pullOuts.Append(1 << 30);
            }
            chart->current.relief = std::numeric_limits<std::int32_t>::max();
            chart->unit = unit;
            RecordingCanvas canvas(kScreen);
            chart->Draw(canvas, '.');
            ExpectWithin(canvas, kScreen, name);
            for (const CanvasOp& op : canvas.Ops()) {
                if (op.kind == CanvasOp::Kind::Pie || op.kind == CanvasOp::Kind::Ellipse) {
                    EXPECT_GE(op.rect.Width(), 0) << name;
                    EXPECT_GE(op.rect.Height(), 0) << name;
                }
            }
            if (type == kTypeColumn3D) {
                auto& column = static_cast<Column3DChart&>(*chart);
                EXPECT_GE(column.depthInUse, 0) << name;
                EXPECT_LE(column.depthInUse, std::min(kScreen.Width(), kScreen.Height()) / 3)
                    << name;
                EXPECT_EQ(column.pass, 0) << name;
                if (unit == 1.0) {
                    EXPECT_FALSE(canvas.Ops().empty()) << "a flat chart is drawn";
                }
            }
        }
    }
}

}  // namespace
}  // namespace kv::chart
