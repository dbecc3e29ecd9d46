/*
 * Drives the chart objects directly through their setters, without the command layer, and reads
 * the stored state back. The checks cover which values are clamped, cut or refused, which error
 * code is left, and when a setting moves from pending to current. Charts come by reference from
 * the fixture's Make, or straight from MakeChart where only the class matters. A refusal shows in
 * errorCode, so tests that provoke several in a row put it back to 0 first, or a stale code would
 * satisfy the next check. Refresh is the step that applies pending settings, even when it ends in
 * an error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ModelFixture.h"
#include "chart/model/Chart.h"

namespace kv::chart::test {
namespace {

using ChartSetters = ModelTest;

// The rows share one chart name but depend on Make handing out a chart with default settings:
// "title position 3 refused" expects 0 although the row before stored 2.
TEST_F(ChartSetters, RangesClampsAndErrorCodes) {
    struct Case {
        // read folds what a row needs into one integer, so a single comparison can cover two
        // fields.
        const char* name;
        std::function<void(Chart&)> set;
        std::function<std::int32_t(const Chart&)> read;
        std::int32_t expected;
        std::int32_t errorCode;
    };
    // Three outcomes are mixed here. Refused values leave the default and code 3; clamped ones are
    // changed silently, such as point size 0 to 1 and 50 to 20, or relief -7 to 7; an unknown
    // range mode stores nothing and sets no code. The label flag keeps the number given, here 7.
    // For the window rectangle, 70000 keeps its low 16 bits, 4464. In "range mode 0", 109 is
    // yRangeSet 1 times 100 plus yMax 9.
    const Case cases[] = {
        {"title position 2", [](Chart& c) { c.SetTitlePosition(2); },
         [](const Chart& c) { return c.pending.titlePosition; }, 2, 0},
        {"title position 3 refused", [](Chart& c) { c.SetTitlePosition(3); },
         [](const Chart& c) { return c.pending.titlePosition; }, 0, 3},
        {"title position -1 refused", [](Chart& c) { c.SetTitlePosition(-1); },
         [](const Chart& c) { return c.pending.titlePosition; }, 0, 3},
        {"legend left", [](Chart& c) { c.SetLegendPosition(2); },
         [](const Chart& c) { return c.pending.legendPosition; }, 2, 0},
        {"legend 3 refused", [](Chart& c) { c.SetLegendPosition(3); },
         [](const Chart& c) { return c.pending.legendPosition; }, 0, 3},
        {"label flag percent", [](Chart& c) { c.SetLabelFlag(1, 7); },
         [](const Chart& c) { return c.showPercent; }, 7, 0},
        {"label flag 3 refused", [](Chart& c) { c.SetLabelFlag(3, 1); },
         [](const Chart& c) { return c.showValue + c.showPercent + c.showLabel; }, 0, 3},
        {"point size 0", [](Chart& c) { c.SetPointSize(0); },
         [](const Chart& c) { return c.pending.pointSize; }, 1, 0},
        {"point size 1", [](Chart& c) { c.SetPointSize(1); },
         [](const Chart& c) { return c.pending.pointSize; }, 1, 0},
        {"point size 2", [](Chart& c) { c.SetPointSize(2); },
         [](const Chart& c) { return c.pending.pointSize; }, 2, 0},
        {"point size 50", [](Chart& c) { c.SetPointSize(50); },
         [](const Chart& c) { return c.pending.pointSize; }, 20, 0},
        {"relief -7", [](Chart& c) { c.SetRelief(-7); },
         [](const Chart& c) { return c.pending.relief; }, 7, 0},
        {"graduation -5", [](Chart& c) { c.SetXGraduation(-5); },
         [](const Chart& c) { return static_cast<std::int32_t>(c.pending.xGraduation); }, 5, 0},
        {"window rect cut to 16 bits", [](Chart& c) { c.SetWindowRect(70000, 0, 0, 0); },
         [](const Chart& c) { return c.pending.windowRect.left; }, 70000 - 65536, 0},
        {"destination kind 3 refused", [](Chart& c) { c.SetDestination(5, 3, 0, "x"); },
         [](const Chart& c) { return c.pending.targetKind; }, kTargetNone, 3},
        {"range mode 0", [](Chart& c) { c.SetRange(1, 9, 0); },
         [](const Chart& c) { return c.pending.yRangeSet * 100 + int(c.pending.yMax); }, 109, 0},
        {"range mode 5 stores nothing", [](Chart& c) { c.SetRange(1, 9, 5); },
         [](const Chart& c) { return c.pending.yRangeSet + c.pending.xMaxSet; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart& chart = Make("SETTERS", kTypeColumn);
        c.set(chart);
        EXPECT_EQ(c.read(chart), c.expected);
        EXPECT_EQ(chart.errorCode, c.errorCode);
    }
}

TEST_F(ChartSetters, TitleTextMovesThePositionToTheTop) {
    Chart& chart = Make("T", kTypeColumn);
    chart.SetTitlePosition(2);
    // A non-empty title moves the position to 1, so a caller who wants another position must set
    // it after the text.
    chart.SetTitle("Ventes");
    EXPECT_EQ(chart.pending.titlePosition, 1);
    chart.SetTitlePosition(2);
    // An empty title leaves the position as it was, here 2.
    chart.SetTitle("");
    EXPECT_EQ(chart.pending.titlePosition, 2);
    EXPECT_EQ(chart.settingsChanged, 1);
}

// One grid setter updates both language menus. The menu state is 0 or 1, while pending keeps the
// number as given: 5 is stored as 5 but shows as a plain check mark.
TEST_F(ChartSetters, GridFlagsFollowTheMenuCheckMarks) {
    Chart& chart = Make("G", kTypeColumn);
    // Looks at items 1 and 2 of submenu 4 and nothing else. An id that is not the first item's is
    // read from the second without a check, so pass just 4010 or 4020.
    auto state = [](const MenuNode& menu, std::uint16_t id) {
        const MenuNode* grid = menu.Submenu(4);
        return grid->Id(1) == id ? grid->State(1) : grid->State(2);
    };
    chart.SetHorizontalGrid(1);
    EXPECT_EQ(state(chart.frenchMenu, 4010), 1);
    EXPECT_EQ(state(chart.englishMenu, 4010), 1);
    EXPECT_EQ(state(chart.englishMenu, 4020), 0);
    chart.SetHorizontalGrid(0);
    chart.SetVerticalGrid(5);
    EXPECT_EQ(state(chart.frenchMenu, 4010), 0);
    EXPECT_EQ(state(chart.frenchMenu, 4020), 1);
    EXPECT_EQ(chart.pending.verticalGrid, 5);
}

// The setters give 4 for 0 as well. Some commands answer 3 for a 0, as the table in
// BadCommandsTest expects, so that distinction is not made in these setters.
TEST_F(ChartSetters, BadSeriesAndCategoryNumbersGiveErrorCode4) {
    Chart& chart = Make("BAD", kTypeColumn);
    for (std::int64_t n : {0LL, -1LL, 65521LL}) {
        chart.errorCode = 0;
        chart.AppendValue(n, 1.0);
        EXPECT_EQ(chart.errorCode, 4);
        chart.errorCode = 0;
        chart.SetValue(1, n, 1.0);
        EXPECT_EQ(chart.errorCode, 4);
        chart.errorCode = 0;
        chart.SetSeriesLabel(n, "x");
        EXPECT_EQ(chart.errorCode, 4);
        chart.errorCode = 0;
        chart.SetSeriesColor(n, 1);
        EXPECT_EQ(chart.errorCode, 4);
        chart.errorCode = 0;
        chart.SetCategoryLabel(n, "x");
        EXPECT_EQ(chart.errorCode, 4);
    }
    // Refused calls must not have created a series on the way, not even an empty one.
    EXPECT_EQ(chart.data.SeriesCount(), 0);
}

using PieAngles = ModelTest;

TEST_F(PieAngles, StartAngleUsesTheHistoricalTurnConstant) {
    struct Case {
        std::int32_t degrees;
        std::int32_t readBack;
    };
    // Whole turns are dropped and negative angles come out positive: -450 plus two turns is 270.
    // The angle is held in radians, and the way back to whole degrees can lose one, as 3 reading
    // back as 2 shows.
    const Case cases[] = {{-90, 270}, {3, 2}, {0, 0}, {360, 0}, {-450, 270}};
    Chart& chart = Make("PIE", kTypePie);
    auto& pie = static_cast<PieChart&>(chart);
    for (const Case& c : cases) {
        chart.SetStartAngle(c.degrees);
        EXPECT_EQ(chart.GetStartAngle(), c.readBack) << c.degrees;
    }
    chart.SetStartAngle(-90);
    // Compared bit for bit. A more precise value of two pi, or the same factors in another order,
    // can change the last digits and fail here.
    EXPECT_EQ(pie.startAngle, (270 / 360.0) * 6.28318530718);
    EXPECT_EQ(chart.settingsChanged, 0);  // the angle is read at the next drawing
}

TEST_F(PieAngles, PullOutsArePendingUntilRefresh) {
    Chart& chart = Make("PIE", kTypePie);
    auto& pie = static_cast<PieChart&>(chart);
    // Writing sector 3 first grows the pending table to three entries, with sectors 1 and 2 filled
    // with 0. The sign is dropped and the result capped: -150 becomes 150, then 100.
    chart.SetPullOut(3, -150);
    ASSERT_EQ(pie.pendingPullOuts.Count(), 3);
    EXPECT_EQ(*pie.pendingPullOuts.Element(1), 0);
    EXPECT_EQ(*pie.pendingPullOuts.Element(3), 100);
    // GetPullOut reads the applied values, not the pending ones, so it still answers 0.
    EXPECT_EQ(chart.GetPullOut(3), 0);
    chart.SetPullOut(1, 250);
    chart.SetPullOut(2, -20);
    chart.SetPullOut(4, 99);
    chart.Refresh();  // no destination: error 1, but the pull-outs are taken
    EXPECT_EQ(chart.errorCode, kErrorNoDestination);
    // By sector: 250 is capped to 100, -20 loses its sign, -150 becomes 100 and 99 is kept. Sector
    // 5 was never set and reads as 0.
    const std::int32_t expected[] = {100, 20, 100, 99};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(chart.GetPullOut(k), expected[k - 1]);
    EXPECT_EQ(chart.GetPullOut(5), 0);
}

TEST_F(PieAngles, BadSectorsAreRefusedAndAxisChartsIgnoreThePieOperations) {
    Chart& pie = Make("PIE", kTypePie);
    pie.SetPullOut(0, 10);
    EXPECT_EQ(pie.errorCode, 4);
    pie.errorCode = 0;
    pie.SetPullOut(-5, 10);
    EXPECT_EQ(pie.errorCode, 4);
    // A refused sector number must not grow the pending table.
    EXPECT_EQ(static_cast<PieChart&>(pie).pendingPullOuts.Count(), 0);
    Chart& line = Make("LINE", kTypeCurve);
    // On a chart that is not a pie both calls have no effect, and the getters answer 0, so callers
    // need not test the type first.
    line.SetStartAngle(90);
    line.SetPullOut(1, 10);
    EXPECT_EQ(line.GetStartAngle(), 0);
    EXPECT_EQ(line.GetPullOut(1), 0);
}

// Error 1 does not mean that nothing happened: the pending settings are already current and the
// changed flag is cleared.
TEST_F(ModelTest, RefreshWithoutDestinationSetsError1AndAppliesSettings) {
    Chart& chart = Make("R", kTypeColumn);
    chart.SetTitle("Titre");
    chart.Refresh();
    EXPECT_EQ(chart.errorCode, kErrorNoDestination);
    EXPECT_EQ(chart.settingsChanged, 0);
    EXPECT_STREQ(chart.current.title.Text(), "Titre");
}

// Scatter series n lives in store series 2n-1 for X and 2n for Y. Labels and colours take the
// scatter number and go to the X series, so 2 lands in store series 3.
TEST_F(ModelTest, ScatterSeriesArePairsOfStoreSeries) {
    Chart& chart = Make("XY", kTypeScatter);
    chart.SetSeriesLabel(2, "second");
    chart.SetSeriesColor(2, Rgb(1, 2, 3));
    EXPECT_STREQ(chart.data.SeriesLabel(3), "second");
    EXPECT_EQ(chart.data.SeriesColor(3), Rgb(1, 2, 3));
    // AppendValue takes store numbers, unlike the label and colour setters. X values -2 and 7 are
    // in series 1 and 3, Y values 10 and -1 in series 2 and 4, and each pair of limits must ignore
    // the other axis.
    chart.AppendValue(1, -2.0);  // x
    chart.AppendValue(2, 10.0);  // y
    chart.AppendValue(3, 7.0);
    chart.AppendValue(4, -1.0);
    EXPECT_EQ(chart.XMinimum(), -2.0);
    EXPECT_EQ(chart.XMaximum(), 7.0);
    EXPECT_EQ(chart.DataMinimum(), -1.0);
    EXPECT_EQ(chart.DataMaximum(), 10.0);
    chart.errorCode = 0;
    chart.SetSeriesLabel(40000, "too far");  // store series 79999
    EXPECT_EQ(chart.errorCode, 4);
}

TEST_F(ModelTest, ChartClassFollowsTheType) {
    struct Case {
        std::int32_t type;
        bool pie;
        bool scatter;
        bool column;
        std::int32_t madeAs;
    };
    // Types outside 0 to 5 fall back to 2, here 6 and -1. A derived class also passes
    // dynamic_cast, so type 3 counts as a pie and type 4 as a column. Type 2 is none of the three.
    const Case cases[] = {{0, true, false, false, 0},  {1, false, false, true, 1},
                          {2, false, false, false, 2}, {3, true, false, false, 3},
                          {4, false, false, true, 4},  {5, false, true, false, 5},
                          {6, false, false, false, 2}, {-1, false, false, false, 2}};
    for (const Case& c : cases) {
        std::unique_ptr<Chart> chart = MakeChart(c.type);
        EXPECT_EQ(dynamic_cast<PieChart*>(chart.get()) != nullptr, c.pie) << c.type;
        EXPECT_EQ(dynamic_cast<ScatterChart*>(chart.get()) != nullptr, c.scatter) << c.type;
        EXPECT_EQ(dynamic_cast<ColumnChart*>(chart.get()) != nullptr, c.column) << c.type;
        EXPECT_EQ(chart->Type(), c.madeAs);
    }
    auto column3d = MakeChart(kTypeColumn3D);
    EXPECT_EQ(static_cast<Column3DChart&>(*column3d).depthInUse, 10);
}

TEST_F(ModelTest, NewChartDefaults) {
    Chart& chart = Make("D", kTypeColumn);
    EXPECT_EQ(chart.titleFont.height, 18);
    EXPECT_EQ(chart.axisTitleFont.height, 16);
    EXPECT_EQ(chart.legendFont.height, 14);
    EXPECT_EQ(chart.labelFont.height, 14);
    EXPECT_STREQ(chart.titleFont.faceName, "Arial");
    EXPECT_EQ(chart.titleFont.weight, 0);
    EXPECT_EQ(chart.current.targetKind, kTargetNone);
    EXPECT_EQ(chart.pending.columnSpacing, 10);
    EXPECT_EQ(chart.pending.linkPoints, 1);
    EXPECT_EQ(chart.unit, 1.0);
    EXPECT_EQ(chart.menuEnabled, 1);
    // A title that was never set is null.
    EXPECT_TRUE(chart.current.title.IsNull());
}

}  // namespace
}  // namespace kv::chart::test
