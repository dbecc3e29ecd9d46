/*
 * Checks where an axis chart puts its plot area, legend, axes, value labels and legend keys, by
 * drawing on a recording canvas and comparing coordinates. A test builds a chart, adjusts its
 * settings and then runs a layout or drawing step on it. The layout functions return an AxisFrame
 * holding plot rectangle, origin and axis range, and the drawing steps take that frame as input,
 * so it has to exist first. The expected sums rest on the canvas's text metrics, where n
 * characters measure 7n + 2 units; other metrics would shift them.
 */
#include <gtest/gtest.h>

#include "ChartFixture.h"
#include "chart/render/AxisLayout.h"

namespace kv::chart {
namespace {

// The cast is unchecked, so the chart must really be an AxisChart; the tests here pass curve
// charts. The reference is valid only as long as the unique_ptr keeps its chart.
AxisChart& Axis(std::unique_ptr<Chart>& chart) {
    return static_cast<AxisChart&>(*chart);
}

TEST(PlotArea, ReservesWithNoTitleLegendOrAxisTitles) {
    auto chart = ChartWith(kTypeCurve, {{10, 50, 97, 20}});
    RecordingCanvas canvas(kScreen);
    const AxisFrame f = ComputePlotArea(Axis(chart), canvas, kScreen, '.');
    EXPECT_EQ(f.plot.top, 11);  // 10 above the plot
    // below: label room (no labels: 10) and the empty axis title (16 + 2 measured, + 10)
    EXPECT_EQ(f.plot.bottom, 479 - 10 - 28);
    // left: widest value label "100" (23) and the empty vertical title (28)
    EXPECT_EQ(f.plot.left, 1 + 23 + 28);
    // Categories count from 1, so four values span positions 1 to 4.
    EXPECT_EQ(f.first, 1);
    EXPECT_EQ(f.last, 4);
    EXPECT_DOUBLE_EQ(f.yAxisMin, 0);
    // The largest value, 97, does not end the axis: the range runs on to the next multiple of the
    // step, 100.
    EXPECT_DOUBLE_EQ(f.yAxisMax, 100);
    EXPECT_DOUBLE_EQ(f.yStep, 10);
    EXPECT_TRUE(f.labelsHorizontal);
    EXPECT_EQ(f.origin.x, 52);
    // the zero line at the bottom of the plot (x87 arithmetic of the 32-bit build may truncate
    // 100 x 4.3 to 429)
    EXPECT_GE(f.origin.y, 440);
    EXPECT_LE(f.origin.y, 441);
}

TEST(PlotArea, WideCategoryLabelsAreRotatedAndReserveTheirWidth) {
    std::vector<double> values(20, 5.0);
    auto chart = ChartWith(kTypeCurve, {values});
    // The text is the same literal for all 20 categories, k included, so every label is 17
    // characters wide and the count below can match on one string.
    for (int k = 1; k <= 20; ++k) chart->SetCategoryLabel(k, "Category number k");
    RecordingCanvas canvas(kScreen);
    Rect r = kScreen;
    const AxisFrame f = LayoutAxisChart(Axis(chart), canvas, r, '.');
    EXPECT_FALSE(f.labelsHorizontal);
    // 17 characters give 119 + 2 = 121 units, plus a gap of 10. Once rotated, this width is taken
    // from the plot's height: 479 - 131 - 28 = 320.
    const std::int32_t labelWidth = 17 * 7 + 2 + 10;
    EXPECT_EQ(f.plot.bottom, 479 - labelWidth - 28);
    int rotated = 0;
    for (const CanvasOp& t : canvas.OpsOf(CanvasOp::Kind::Text)) {
        if (t.text == "Category number k") {
            EXPECT_EQ(t.font.escapement, 900);
            ++rotated;
        }
    }
    EXPECT_EQ(rotated, 20);
}

TEST(PlotArea, LabelsUnderTheZeroLineReserveNothing) {
    // With a minimum of -100 and a maximum of only 10, the zero line lies high in the plot and
    // leaves space beneath it for the labels.
    auto negative = ChartWith(kTypeCurve, {{-100, 10}});
    negative->SetCategoryLabel(1, "A");
    RecordingCanvas canvas(kScreen);
    const AxisFrame f = ComputePlotArea(Axis(negative), canvas, kScreen, '.');
    EXPECT_DOUBLE_EQ(f.yAxisMin, -100);
    EXPECT_EQ(f.plot.bottom, 479 - 28);  // only the axis title
    // the labels then sit below the zero line, inside the plot
    Rect r = kScreen;
    RecordingCanvas drawn(kScreen);
    const AxisFrame g = LayoutAxisChart(Axis(negative), drawn, r, '.');
    for (const CanvasOp& t : drawn.OpsOf(CanvasOp::Kind::Text)) {
        if (t.text == "A") {
            EXPECT_LT(t.points[0].y, g.plot.bottom);
        }
    }
}

TEST(Legend, CutToHalfTheAreaOnEitherSide) {
    struct Case {
        std::int32_t position;
        Rect left;  // r after the legend
        Rect frame;
    };
    // Half the width is (639 - 1) / 2 = 319, so the cut falls at 1 + 319 = 320 on either side. The
    // frame keeps 10 units from both edges of its half, and its height of 40 is centred on 240.
    const Case cases[] = {
        {kLegendRight, Rect{1, 1, 320, 479}, Rect{330, 220, 629, 260}},
        {kLegendLeft, Rect{320, 1, 639, 479}, Rect{11, 220, 310, 260}},
    };
    for (const Case& c : cases) {
        auto chart = ChartWith(kTypeCurve, {{1, 2}});
        chart->SetSeriesLabel(1, std::string(60, 'W').c_str());  // 422 units wide
        chart->current.legendPosition = c.position;
        RecordingCanvas canvas(kScreen);
        // LayoutAxisLegend shrinks r in place to what remains for the plot, so each case needs a
        // fresh copy of the full area.
        Rect r = kScreen;
        LayoutAxisLegend(*chart, canvas, r);
        EXPECT_EQ(r, c.left);
        const auto rects = canvas.OpsOf(CanvasOp::Kind::Rectangle);
        ASSERT_GE(rects.size(), 1u);
        EXPECT_EQ(rects[0].rect, c.frame);
        EXPECT_TRUE(rects[0].brush.hollow);  // an outline only
    }
}

TEST(Axes, GreyFrameWithEitherGrid) {
    struct Case {
        int horizontal, vertical;
        std::size_t greyLines;
    };
    // Both grids together still give 4 grey lines, not 8: the frame is drawn once, whichever grid
    // asks for it.
    const Case cases[] = {{0, 0, 0}, {1, 0, 4}, {0, 1, 4}, {1, 1, 4}};
    for (const Case& c : cases) {
        auto chart = ChartWith(kTypeCurve, {{1, 2}});
        chart->current.horizontalGrid = c.horizontal;
        chart->current.verticalGrid = c.vertical;
        // The frame is filled in by hand, so the expected points depend on DrawAxes alone and not
        // on the layout.
        AxisFrame f;
        f.plot = Rect{50, 10, 600, 400};
        f.origin = Point{50, 400};
        RecordingCanvas canvas(kScreen);
        Axis(chart).DrawAxes(canvas, f);
        std::size_t grey = 0;
        for (const CanvasOp& line : Lines(canvas)) grey += IsGrey(line);
        EXPECT_EQ(grey, c.greyLines) << c.horizontal << c.vertical;
        const auto lines = Lines(canvas);
        // Needed before indexing: with fewer than two lines the unsigned size() - 2 would wrap
        // around.
        ASSERT_GE(lines.size(), 2u);
        // the axes themselves, in the current (black) pen, last
        EXPECT_EQ(lines[lines.size() - 2].points, (std::vector<Point>{{50, 400}, {50, 10}}));
        // The horizontal axis ends at 601, one unit past the plot's right edge of 600, while the
        // vertical one stops exactly at the top, 10.
        EXPECT_EQ(lines.back().points, (std::vector<Point>{{50, 400}, {601, 400}}));
        EXPECT_EQ(lines.back().pen.color, Rgb(0, 0, 0));
    }
}

TEST(ValueLabels, LowestLabelHasATickNotAGridLine) {
    auto chart = ChartWith(kTypeCurve, {{10, 50, 97, 20}});
    chart->current.horizontalGrid = 1;
    RecordingCanvas canvas(kScreen);
    const AxisFrame f = ComputePlotArea(Axis(chart), canvas, kScreen, '.');
    // Drops whatever the layout recorded, so the counts below cover only DrawValueLabels.
    canvas.Clear();
    DrawValueLabels(*chart, canvas, kScreen, f, '.');
    const auto lines = Lines(canvas);
    ASSERT_EQ(lines.size(), 11u);  // 0, 10, ... 100
    EXPECT_FALSE(IsGrey(lines[0]));
    EXPECT_EQ(lines[0].points,
              (std::vector<Point>{{f.origin.x, f.origin.y}, {f.origin.x + 3, f.origin.y}}));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_TRUE(IsGrey(lines[i]));
        EXPECT_EQ(lines[i].points[0].x, f.plot.left);
        EXPECT_EQ(lines[i].points[1].x, f.plot.right);
    }
    const auto texts = canvas.Texts();
    EXPECT_EQ(texts.front(), "0");
    EXPECT_EQ(texts.back(), "100");
}

TEST(LegendKeys, PrinterLineSamplesInFivePenStyles) {
    std::vector<std::vector<double>> series(7, std::vector<double>{1, 2});
    auto chart = ChartWith(kTypeCurve, series);
    RecordingCanvas printer(kScreen, SurfaceKind::Printer);
    chart->DrawLegend(printer, Rect{400, 1, 639, 479});
    // The styles repeat after five, so series 6 is solid again and series 7 dashed.
    const PenStyle expected[] = {PenStyle::Solid,   PenStyle::Dash,       PenStyle::Dot,
                                 PenStyle::DashDot, PenStyle::DashDotDot, PenStyle::Solid,
                                 PenStyle::Dash};
    const auto lines = Lines(printer);
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].pen.style, expected[i]) << "series " << i + 1;
        // Series numbers start at 1 while the recorded lines are indexed from 0.
        EXPECT_EQ(lines[i].pen.color, chart->SeriesColor(static_cast<std::int64_t>(i) + 1));
        // 410 is the legend area's left edge, 400, plus a margin of 10; the sample then runs from
        // 5 to 20 units inside it.
        EXPECT_EQ(lines[i].points[0].x, 410 + 5);
        EXPECT_EQ(lines[i].points[1].x, 410 + 20);
    }
    // column charts keep filled keys on a printer; other charts on screen, 5 units inside
    auto column = ChartWith(kTypeColumn, series);
    RecordingCanvas columnPrinter(kScreen, SurfaceKind::Printer);
    column->DrawLegend(columnPrinter, Rect{400, 1, 639, 479});
    EXPECT_TRUE(Lines(columnPrinter).empty());
    RecordingCanvas screen(kScreen);
    chart->DrawLegendKey(screen, 2, Rect{410, 100, 440, 130});
    const auto keys = screen.OpsOf(CanvasOp::Kind::Rectangle);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].rect, (Rect{415, 105, 435, 125}));
    EXPECT_EQ(keys[0].brush, Brush::Solid(Rgb(128, 0, 128)));
}

}  // namespace
}  // namespace kv::chart
