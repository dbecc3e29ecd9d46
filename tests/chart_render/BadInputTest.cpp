#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "BadData.h"
#include "ChartFixture.h"

namespace kv::chart {
namespace {

using test::DataCase;
using test::kBadData;
using test::kChartTypes;
using test::ShowEverything;

const Rect kDestinations[] = {
    {1, 1, 639, 479},  // screen size
    {1, 1, 2, 2},      // 1 pixel
    {1, 1, 1, 1},      // nothing
    {5, 5, 1, 1},      // inverted
};

// Every type draws every kind of bad data into every destination, and finishes.
TEST(BadInput, DrawsWithoutHangingOrCrashing) {
    for (std::int32_t type : kChartTypes) {
        for (const DataCase& data : kBadData) {
            for (const Rect& r : kDestinations) {
                auto chart = ChartWith(type, data.series);
                ShowEverything(*chart, data);
                RecordingCanvas canvas(r);
                chart->Draw(canvas, '.');
                EXPECT_LT(canvas.Ops().size(), 200000u) << type << " " << data.name;
            }
        }
    }
}

// Forced graduations and ranges that would make the loops run (almost) forever.
TEST(BadInput, TinyGraduationsAndHugeForcedRangesAreBounded) {
    for (std::int32_t type : kChartTypes) {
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
    for (std::int32_t type : kChartTypes) {
        for (const DataCase& data : test::BadDataWithManySeriesAndCategories()) {
            for (SurfaceKind kind : {SurfaceKind::File, SurfaceKind::Window}) {
                // the long case once, in the file that nothing clips
                if (kind == SurfaceKind::Window && data.Long()) continue;
                auto chart = ChartWith(type, data.series);
                ShowEverything(*chart, data);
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
