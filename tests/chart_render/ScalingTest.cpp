/*
 * Checks the arithmetic that takes a chart from data limits and a pixel length to tick steps, axis
 * ends, scales and finally pixel positions. Every test calls free functions with literal inputs,
 * so no canvas or chart is needed and no state passes between tests. The results of one stage are
 * the kind of input the next one takes, but each stage is fed by hand here, so a failure points at
 * a single function. The two scale functions take the plot rectangle as a variable because they
 * may move its right edge.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "chart/render/Scaling.h"

namespace kv::chart {
namespace {

TEST(NiceStep, RefinesAndCoarsensByPixelBudget) {
    struct Case {
        double low, high;
        int pixels;
        double step;
    };
    // The last row traced: a step of 10 splits 97 into 9.7 parts of about 3 pixels, 20 gives about
    // 6 pixels, and 100 gives about 31, which is accepted.
    const Case cases[] = {
        {0, 97, 300, 10},                      // no refinement, 30 units per tick
        {0, 97, 150, 20},                      // 15 units per tick is too close: doubled
        {0, 1.5, 300, 0.2},                    // refined by 5, not halved
        {0, 0, 300, 0.1},                      // empty range
        {-40, -5, 300, 5},                     // all negative
        {-40, 0, 300, 5},   {0, 97, 30, 100},  // both coarsenings in one call: 10 -> 20 -> 100
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NiceStep(c.low, c.high, c.pixels), c.step)
            << c.low << ".." << c.high << " on " << c.pixels;
    }
}

TEST(NiceStep, NonFiniteRangeGivesFinitePositiveStep) {
    // Both spans overflow to infinity when subtracted, even the one with two finite ends, so a
    // step derived from the plain difference would not be finite.
    for (double high : {DBL_MAX, HUGE_VAL}) {
        const double s = NiceStep(-DBL_MAX, high, 300);
        EXPECT_TRUE(std::isfinite(s));
        EXPECT_GT(s, 0);
    }
}

// Sets only the data limits; a test that wants a forced range or a graduation adds it to the
// returned copy.
ValueAxisSettings Data(double min, double max) {
    ValueAxisSettings s;
    s.dataMin = min;
    s.dataMax = max;
    return s;
}

TEST(AxisRange, MinimumAndMaximum) {
    struct Case {
        const char* name;
        ValueAxisSettings s;
        int pixels;
        double min, max;
    };
    ValueAxisSettings forced = Data(0, 97);
    forced.yRangeSet = true;
    forced.yMin = 10;
    forced.yMax = 50;
    // With a graduation of 3, -6 is already a multiple and stays, while 4 goes up to 6.
    ValueAxisSettings exact = Data(-6, 4);
    exact.yGraduation = 3;
    // -6.5 lies between multiples and goes down to -9, away from zero, so the lowest value stays
    // on the axis.
    ValueAxisSettings between = Data(-6.5, 4);
    between.yGraduation = 3;
    ValueAxisSettings equalNoData = Data(-3, -1);
    equalNoData.yRangeSet = true;
    equalNoData.yMin = equalNoData.yMax = -20;
    // An empty forced range keeps its minimum of 2, but the maximum falls back to the data's 7,
    // not rounded up to a step.
    ValueAxisSettings equalWithData = Data(0, 7);
    equalWithData.yRangeSet = true;
    equalWithData.yMin = equalWithData.yMax = 2;
    const Case cases[] = {
        {"0 to 97", Data(0, 97), 300, 0, 100},
        {"0 to 97 short", Data(0, 97), 150, 0, 100},
        {"all zero", Data(0, 0), 300, 0, 0.1},
        {"no data", Data(DBL_MAX, -DBL_MAX), 300, 0, 0.1},
        {"all negative", Data(-40, -5), 300, -40, 5},
        {"forced 10-50", forced, 300, 10, 50},
        {"multiple of graduation", exact, 300, -6, 6},
        {"between multiples", between, 300, -9, 6},
        // a forced empty range and nothing above zero: one automatic step above the minimum
        {"forced equal, no positive data", equalNoData, 300, -20, -18},
        {"forced equal with data", equalWithData, 300, 2, 7},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(AxisMinimum(c.s, c.pixels), c.min) << c.name;
        EXPECT_DOUBLE_EQ(AxisMaximum(c.s, c.pixels), c.max) << c.name;
    }
}

TEST(AxisRange, ValueStepFromFirstMinimum) {
    EXPECT_DOUBLE_EQ(ValueStep(Data(0, 97), 0, 300), 10);
    // A set graduation replaces the automatic step of 10 as it is, although 7 is not a round
    // number.
    ValueAxisSettings g = Data(0, 97);
    g.yGraduation = 7;
    EXPECT_DOUBLE_EQ(ValueStep(g, 0, 300), 7);
}

TEST(HorizontalAxis, FirstAndLastPositions) {
    struct Case {
        const char* name;
        HorizontalAxisSettings s;
        int firstCategories, firstScatter, last;
    };
    // Category axes start at 1 here, while scatter axes truncate 0.5 to 0; the last position
    // truncates 7.5 to 7.
    HorizontalAxisSettings scatter;  // X values 0.5 .. 7.5
    scatter.xMinimum = 0.5;
    scatter.xMaximum = 7.5;
    // Truncation goes toward zero: -2.7 gives -2, where rounding down would give -3.
    HorizontalAxisSettings negative;
    negative.xMinimum = -2.7;
    negative.xMaximum = 3;
    HorizontalAxisSettings forced;
    forced.xMinSet = forced.xMaxSet = true;
    forced.xMin = 2.9;
    forced.xMax = 8.2;
    forced.xMaximum = 12;
    HorizontalAxisSettings badMax;  // a maximum not above the minimum is ignored
    badMax.xMaxSet = true;
    badMax.xMax = -1;
    badMax.xMaximum = 4;
    const Case cases[] = {
        {"scatter 0.5-7.5", scatter, 1, 0, 7},
        {"negative X", negative, -2, -2, 3},
        {"forced", forced, 2, 2, 8},
        {"max below min", badMax, 1, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FirstXCategories(c.s), c.firstCategories) << c.name;
        EXPECT_EQ(FirstXScatter(c.s), c.firstScatter) << c.name;
        EXPECT_EQ(LastX(c.s), c.last) << c.name;
    }
}

TEST(HorizontalAxis, GraduationBelowOnePositionStillAdvances) {
    // A step of 0 would never move along the axis, so fractions below one are raised to 1; larger
    // values are truncated.
    EXPECT_EQ(PositionStep(0), 1);
    EXPECT_EQ(PositionStep(0.4), 1);
    EXPECT_EQ(PositionStep(2.9), 2);
}

TEST(Scales, LineVariantTrimsPlotToLastPosition) {
    Rect plot{10, 20, 110, 220};
    // Positions 1 to 4 have three gaps between them, so 100 pixels are divided by 3, not 4.
    const Scales s = ComputeLineScales(plot, 1, 4, 0, 100);
    EXPECT_DOUBLE_EQ(s.xScale, 100.0 / 3);
    EXPECT_DOUBLE_EQ(s.yScale, 2.0);
    EXPECT_EQ(plot.right, 110);
    Rect single{10, 20, 110, 220};
    // One position has no gap and the value range is empty too: the scale is 0 and the plot's
    // right edge collapses onto its left, 10.
    EXPECT_DOUBLE_EQ(ComputeLineScales(single, 1, 1, 0, 0).xScale, 0.0);
    EXPECT_EQ(single.right, 10);
}

TEST(Scales, SlotVariantOneSlotPerCategory) {
    Rect plot{0, 0, 100, 100};
    // Here each position owns a whole slot, so 1 to 3 makes three slots, one more than the gaps
    // between them.
    const Scales s = ComputeSlotScales(plot, 1, 3, 0, 10);
    EXPECT_DOUBLE_EQ(s.xScale, 100.0 / 3);
    EXPECT_EQ(plot.right, 100);
    Rect empty{0, 0, 100, 100};
    // A last position below the first leaves no slots, and equal limits leave no value range; both
    // scales must be exactly 0 instead of a division by zero.
    const Scales z = ComputeSlotScales(empty, 5, 4, 3, 3);
    EXPECT_EQ(z.xScale, 0.0);
    EXPECT_EQ(z.yScale, 0.0);
}

TEST(Scales, OriginAndConversions) {
    const Rect plot{50, 10, 250, 210};
    // zero line inside the axis
    EXPECT_EQ(ComputeOrigin(plot, 1, 10, 2, -20, 80), (Point{50, 170}));
    // forced range above zero: the bottom of the plot
    EXPECT_EQ(ComputeOrigin(plot, 1, 10, 5, 10, 50), (Point{50, 210}));
    // negative X: the X = 0 line
    EXPECT_EQ(ComputeOrigin(plot, -3, 10, 2, 0, 100), (Point{80, 210}));
    // The origin stands for the minimum when that is above zero: 210 - (40 - 10) x 5 = 60.
    EXPECT_EQ(ValueToY(40, 210, 5, 10), 60);
    EXPECT_EQ(ValueToY(5, 210, 5, 10), 235);  // below the forced minimum: outside the plot
    // With a minimum below zero the origin is the zero line, so the minimum is not subtracted: 170
    // - 25 x 2 = 120.
    EXPECT_EQ(ValueToY(25, 170, 2, -20), 120);
    EXPECT_EQ(XToPixel(3, 50, 10, 1), 70);
    // The same holds across: from a negative first position, the origin is X = 0 and 80 - 1 x 10 =
    // 70.
    EXPECT_EQ(XToPixel(-1, 80, 10, -3), 70);
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so both need a
    // fixed result.
    EXPECT_EQ(ValueToY(std::nan(""), 100, 2, 0), 0);
    EXPECT_EQ(ValueToY(1e300, 100, 2, 0), -(1 << 29));  // pinned far outside any device
}

}  // namespace
}  // namespace kv::chart
