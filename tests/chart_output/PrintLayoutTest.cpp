// Where a printed chart lands on the page.
#include <gtest/gtest.h>

#include "chart/output/PrintLayout.h"

namespace kv::chart {
namespace {

// Millimetres are scaled on each axis by its own pixels per millimetre and cut to whole pixels: 80
// * 7016 / 297 = 1889.8 gives 1889. An all-zero target means the page less 5 pixels on each side,
// so 4800 wide gives 5 to 4795. Without a resolution the result is that of an 800 by 600 page.
TEST(PrintTarget, MillimetresToPagePixels) {
    struct Case {
        PageMetrics page;
        std::int16_t l, t, r, b;
        PageRect expected;
    };
    const Case cases[] = {
        {{4960, 7016, 210, 297}, 20, 20, 120, 80, {472, 472, 2834, 1889}},
        {{4800, 6600, 203, 279}, 0, 0, 0, 0, {5, 5, 4795, 6595}},
        {{0, 0, 0, 0}, 20, 20, 120, 80, {5, 5, 795, 595}},          // no usable printer
        {{4960, 7016, 0, 0}, 20, 20, 120, 80, {5, 5, 4955, 7011}},  // no size: whole page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintTargetRect(c.page, c.l, c.t, c.r, c.b), c.expected)
            << c.page.horzRes << " " << c.l;
    }
}

TEST(PrintFit, ScaleIsTheSmallerRatioAndTheTargetShrinksToTheChart) {
    // The width ratio 4790 / 638 is about 7.5 and the height ratio 6590 / 478 about 13.8, so the
    // width decides and the target's bottom moves up.
    const PrintFit fit = FitChartToTarget({5, 5, 4795, 6595}, 638, 478);
    EXPECT_DOUBLE_EQ(fit.unit, 4790.0 / 638);
    EXPECT_EQ(fit.rect,
              (PageRect{5, 5, 5 + int(638 * (4790.0 / 638)), 5 + int(478 * (4790.0 / 638))}));

    const PrintFit tall = FitChartToTarget({0, 0, 1000, 100}, 100, 100);
    EXPECT_DOUBLE_EQ(tall.unit, 1.0);
    EXPECT_EQ(tall.rect, (PageRect{0, 0, 100, 100}));
}

TEST(PrintFit, ADegenerateChartStillGetsAFiniteScale) {
    // A zero chart size counts as 1, which leaves the smaller target side, 600, as the scale.
    const PrintFit fit = FitChartToTarget({5, 5, 805, 605}, 0, 0);
    EXPECT_DOUBLE_EQ(fit.unit, 600.0);
    EXPECT_EQ(fit.rect, (PageRect{5, 5, 605, 605}));
}

}  // namespace
}  // namespace kv::chart
