#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ChartFixture.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Text.h"

namespace kv::chart {
namespace {

using Kind = CanvasOp::Kind;

TEST(ColumnBars, WidthAndSpacingFallback) {
    struct Case {
        double slot;
        int series;
        double spacing, width;
    };
    const Case cases[] = {
        {60, 3, 10, 40.0 / 3},  // bars start 10 units into the slot
        {40, 8, 0, 5},          // (40 - 20) / 8 = 2.5 < 5: no spacing
        {40, 4, 10, 5},         // exactly 5 keeps the spacing
    };
    for (const Case& c : cases) {
        const ColumnBars bars = ColumnBarWidth(c.slot, c.series, 10, 1.0);
        EXPECT_DOUBLE_EQ(bars.spacing, c.spacing) << c.series << " on " << c.slot;
        EXPECT_DOUBLE_EQ(bars.width, c.width) << c.series << " on " << c.slot;
    }
}

std::vector<CanvasOp> FilledWith(const RecordingCanvas& canvas, Kind kind, Color color) {
    std::vector<CanvasOp> found;
    for (const CanvasOp& op : canvas.OpsOf(kind)) {
        if (!op.brush.hollow && op.brush.color == color) found.push_back(op);
    }
    return found;
}

// The expected pixels below are worked out by hand from the layout rules for a chart with no
// title, legend, category labels or axis titles on the 640 x 480 screen, in the recording
// canvas's metrics (a character of the 14-unit label font is 7 wide; an empty text of the
// 16-unit axis-title font is 16 high):
//   plot.top = 1 + 10 = 11; plot.bottom = 479 - (0 + 10) labels - (16 + 2 + 10) title = 441;
//   plot.left = 1 + widest value label ("30" or "90": 2 x 7 + 2) + (16 + 2 + 10) title = 45.
// The value axis runs from 0 to the data maximum (step 10 or 5 over 430 units), so the zero
// line is at 441 and the maximum at 11.

TEST(ColumnChart, BarsStandInTheirSlotsAndMissingCategoriesAreFlat) {
    auto chart = ChartWith(kTypeColumn, {{30, 60, 90}, {45}, {20, 10, 5}});
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    EXPECT_EQ(static_cast<ColumnChart&>(*chart).spacingInUse, 10);
    // First slot scale 638 / 3: half a slot (106) comes off the right, 639 - 106 = 533; three
    // slots of 488 / 3 = 162.67 from x = 45. Bars: 10 units in, each (162.67 - 20) / 3 = 47.56
    // wide, so series 2 starts 57.56 into its slot and ends 105.11 into it.
    const Rect expected[] = {{102, 226, 150, 442}, {265, 441, 312, 442}, {427, 441, 475, 442}};
    const auto second = FilledWith(canvas, Kind::Rectangle, chart->SeriesColor(2));
    ASSERT_EQ(second.size(), 3u);  // the legend is off: only bars
    for (int k = 0; k < 3; ++k) {
        // 45 x 430 / 90 = 215 above the zero line; categories 2 and 3 are missing: flat at 0
        EXPECT_EQ(second[k].rect, expected[k]) << "category " << k + 1;
        EXPECT_EQ(second[k].clip, (Rect{45, 11, 534, 442}));  // the plot and its frame lines
    }
    // the tallest bar reaches the top of the plot
    EXPECT_EQ(FilledWith(canvas, Kind::Rectangle, chart->SeriesColor(1))[2].rect.top, 11);
}

TEST(ColumnChart, NegativeBarsRunDownAndTheirTextsSitUnder) {
    auto chart = ChartWith(kTypeColumn, {{-30, 50}});
    chart->showValue = 1;
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    const auto bars = FilledWith(canvas, Kind::Rectangle, chart->SeriesColor(1));
    ASSERT_EQ(bars.size(), 2u);
    const std::int32_t zero = bars[0].rect.bottom - 1;
    EXPECT_GT(bars[0].rect.top, zero);  // below the zero line
    EXPECT_LT(bars[1].rect.top, zero);
    const CanvasOp* negative = nullptr;
    const CanvasOp* positive = nullptr;
    const auto texts = canvas.OpsOf(Kind::Text);
    for (const CanvasOp& t : texts) {
        if (t.text == "-30") negative = &t;
        if (t.text == "50" && !positive && t.hAlign == HAlign::Center) positive = &t;
    }
    ASSERT_NE(negative, nullptr);
    ASSERT_NE(positive, nullptr);
    EXPECT_GE(negative->rect.top, bars[0].rect.top - 1);  // the box starts at the bar's end
    EXPECT_FALSE(negative->clipped);                      // value texts are not clipped
    EXPECT_LE(positive->rect.bottom, bars[1].rect.top + 1);
}

TEST(ColumnChart, NoSeriesReportsNoData) {
    for (std::int32_t type : {kTypeColumn, kTypeColumn3D}) {
        auto chart = MakeChart(type);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        EXPECT_EQ(chart->errorCode, kErrorNoData);
        EXPECT_TRUE(canvas.Ops().empty());
    }
    auto line = MakeChart(kTypeCurve);
    RecordingCanvas canvas(kScreen);
    line->Draw(canvas, '.');
    EXPECT_EQ(line->errorCode, kErrorNone);
}

TEST(LineChart, MissingCategoriesGoToTheZeroLine) {
    auto chart = ChartWith(kTypeCurve, {{30, 60, 90}, {45}});
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    std::vector<Point> points;
    for (const CanvasOp& op : canvas.Ops()) {
        if ((op.kind == Kind::MoveTo || op.kind == Kind::LineTo) &&
            op.pen.color == chart->SeriesColor(2)) {
            points.push_back(op.points.back());
        }
    }
    ASSERT_EQ(points.size(), 3u);
    EXPECT_LT(points[0].y, 441);
    EXPECT_EQ(points[1].y, 441);
    EXPECT_EQ(points[2].y, 441);
}

// A forced start before the first category: each value sits on its own category's tick. The six
// positions -2..3 share the plot 45..576 (first scale 638 / 5 = 127.6 takes 63 off the right):
// 531 / 5 = 106.2 units apart, and the vertical axis at position 0 is 45 + trunc(2 x 106.2) =
// 257. Category k is at trunc(257 + k x 106.2), its value v at trunc(441 - v x 430 / 30).
TEST(LineChart, ForcedNegativeStartKeepsPointsOnTheirTicks) {
    auto chart = ChartWith(kTypeCurve, {{10, 20, 30}});
    chart->current.xMinSet = 1;
    chart->current.xMin = -2;
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    std::vector<Point> ticks, points;
    for (const CanvasOp& op : Lines(canvas)) {
        if (op.pen.color == chart->SeriesColor(1)) points.push_back(op.points[1]);
        if (op.points[0].x == op.points[1].x && op.points[1].y == 441)
            ticks.push_back(op.points[1]);
    }
    for (const Point p : {Point{363, 297}, Point{469, 154}, Point{575, 11}}) {
        EXPECT_NE(std::find(points.begin(), points.end(), p), points.end()) << p.x << "," << p.y;
        EXPECT_NE(std::find(ticks.begin(), ticks.end(), Point{p.x, 441}), ticks.end()) << p.x;
    }
    EXPECT_NE(std::find(points.begin(), points.end(), Point{257, 441}), points.end());  // 0 at 0
}

// Column bars under their own labels whatever the forced start (automatic, 0, below 0): the
// series-coloured face of category k lies within the box its label "k" is centred in.
TEST(ColumnCharts, BarsSitUnderTheirLabelsWithAForcedStart) {
    for (const std::int32_t type : {kTypeColumn, kTypeColumn3D}) {
        for (const double start : {1.0, 0.0, -2.0}) {
            auto chart = ChartWith(type, {{10, 20, 30, 40}});
            const char* labels[] = {"1", "2", "3", "4"};
            for (int k = 0; k < 4; ++k) chart->SetCategoryLabel(k + 1, labels[k]);
            chart->current.xMinSet = start != 1.0;
            chart->current.xMin = start;
            RecordingCanvas canvas(kScreen);
            chart->Draw(canvas, '.');
            std::vector<Rect> boxes(4), faces;
            for (const CanvasOp& op : canvas.Ops()) {
                if (op.kind == Kind::Text && op.text.size() == 1 && op.text[0] >= '1' &&
                    op.text[0] <= '4')
                    boxes[static_cast<std::size_t>(op.text[0] - '1')] = op.rect;
                const bool face = op.kind == Kind::Rectangle ||
                                  (op.kind == Kind::Polygon && op.points.size() == 4);
                if (!face || op.brush.color != chart->SeriesColor(1)) continue;
                faces.push_back(op.kind == Kind::Rectangle ? op.rect
                                                           : Rect{op.points[0].x, op.points[0].y,
                                                                  op.points[2].x, op.points[2].y});
            }
            // the faces of positions up to 0 (3D blocks of 0.0) are flat; the four bars are not
            std::vector<Rect> bars;
            for (const Rect& f : faces) {
                if (f.top != f.bottom) bars.push_back(f);
            }
            ASSERT_EQ(bars.size(), 4u) << type << " " << start;
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_GE(bars[k].left, boxes[k].left - 1) << type << " " << start << " " << k;
                EXPECT_LE(bars[k].right, boxes[k].right + 1) << type << " " << start << " " << k;
            }
        }
    }
}

TEST(LineChart, PrinterPensRepeatEveryFiveSeries) {
    std::vector<std::vector<double>> series;
    for (int s = 1; s <= 6; ++s) series.push_back({double(s), double(2 * s)});
    auto chart = ChartWith(kTypeCurve, series);
    RecordingCanvas printer(kScreen, SurfaceKind::Printer);
    chart->Draw(printer, '.');
    auto styleOf = [&](int s) {
        for (const CanvasOp& op : Lines(printer)) {
            if (op.pen.color == chart->SeriesColor(s)) return op.pen.style;
        }
        return PenStyle::Null;
    };
    EXPECT_EQ(styleOf(1), PenStyle::Solid);
    EXPECT_EQ(styleOf(2), PenStyle::Dash);
    EXPECT_EQ(styleOf(6), PenStyle::Solid);
    RecordingCanvas screen(kScreen);
    chart->Draw(screen, '.');
    for (const CanvasOp& op : Lines(screen)) EXPECT_EQ(op.pen.style, PenStyle::Solid);
}

PieChart& Pie(std::unique_ptr<Chart>& chart) {
    return static_cast<PieChart&>(*chart);
}

void ExpectNear(Point actual, Point expected) {
    EXPECT_LE(std::abs(actual.x - expected.x), 1) << actual.x << "," << actual.y;
    EXPECT_LE(std::abs(actual.y - expected.y), 1) << actual.x << "," << actual.y;
}

// The pie box of a plain 640 x 480 pie: the centred square (81, 1, 559, 479), radius 239.
TEST(PieChart, SectorBoundariesClockwiseFromTwelve) {
    struct Case {
        std::int32_t degrees;
        Point twelve, three, six;  // where boundaries fall
    };
    const Point top{320, 1}, right{559, 240}, bottom{320, 479}, left{81, 240};
    const Case cases[] = {
        {0, top, right, bottom},    // 90, 90 and 180 degrees from twelve o'clock
        {90, right, bottom, left},  // the first sector begins at three o'clock
    };
    for (const Case& c : cases) {
        auto chart = ChartWith(kTypePie, {{1, 1, 2}});
        chart->SetStartAngle(c.degrees);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        const auto pies = canvas.OpsOf(Kind::Pie);
        ASSERT_EQ(pies.size(), 3u);
        for (const CanvasOp& p : pies) EXPECT_EQ(p.rect, (Rect{81, 1, 559, 479}));
        // each sector runs from its new boundary counterclockwise back to the previous one
        ExpectNear(pies[0].points[1], c.twelve);
        ExpectNear(pies[0].points[0], c.three);
        ExpectNear(pies[1].points[1], c.three);
        ExpectNear(pies[1].points[0], c.six);
        ExpectNear(pies[2].points[1], c.six);
        ExpectNear(pies[2].points[0], c.twelve);
        EXPECT_EQ(pies[2].brush.color, chart->SeriesColor(3));
    }
}

TEST(PieChart, PullOutMovesItsSectorAlongTheMidAngle) {
    auto chart = ChartWith(kTypePie, {{1, 1, 2}});
    Pie(chart).pullOuts.Append(10);
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    const auto pies = canvas.OpsOf(Kind::Pie);
    ASSERT_EQ(pies.size(), 3u);
    // radius 239 - 10; sector 1's middle is at half past one: (+7, -7)
    EXPECT_EQ(pies[0].rect, (Rect{91 + 7, 11 - 7, 549 + 7, 469 - 7}));
    EXPECT_EQ(pies[1].rect, (Rect{91, 11, 549, 469}));
}

TEST(PieChart, DiscsForOneSectorAndForNothing) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> data;
        Color fill;
    };
    const Case cases[] = {
        {"single positive", {{0, 5, 0}}, DefaultSeriesColor(2)},
        {"single negative", {{-5}}, DefaultSeriesColor(1)},
        {"all zero", {{0, 0}}, Rgb(128, 0, 0)},
        {"no series", {}, Rgb(128, 0, 0)},
    };
    for (const Case& c : cases) {
        auto chart = ChartWith(kTypePie, c.data);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        const auto discs = canvas.OpsOf(Kind::Ellipse);
        ASSERT_EQ(discs.size(), 1u) << c.name;
        EXPECT_EQ(discs[0].rect, (Rect{81, 1, 559, 479})) << c.name;
        EXPECT_EQ(discs[0].brush.color, c.fill) << c.name;
        EXPECT_TRUE(canvas.OpsOf(Kind::Pie).empty()) << c.name;
    }
}

TEST(PieChart, LegendWithoutCategoriesIsAnEmptyFrame) {
    auto chart = MakeChart(kTypePie);
    chart->current.legendPosition = kLegendRight;
    RecordingCanvas canvas(kScreen);
    chart->DrawLegend(canvas, Rect{500, 1, 639, 479});
    EXPECT_EQ(canvas.OpsOf(Kind::Rectangle).size(), 1u);
    EXPECT_TRUE(canvas.OpsOf(Kind::Text).empty());
}

TEST(PieChart, OversizedTextsLeaveAnEmptyPieBox) {
    auto chart = ChartWith(kTypePie, {{1, 1, 2}});
    chart->showLabel = 1;
    for (int k = 1; k <= 3; ++k) chart->SetCategoryLabel(k, std::string(200, 'W').c_str());
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    for (const CanvasOp& p : canvas.OpsOf(Kind::Pie)) {
        EXPECT_EQ(p.rect.Width(), 0);
        EXPECT_GE(p.rect.left, 1);
        EXPECT_LE(p.rect.right, 639);
    }
}

TEST(PieChart, SectorTextsShowLabelValueAndPercent) {
    auto chart = ChartWith(kTypePie, {{1, 1, 2}});
    chart->showLabel = chart->showValue = chart->showPercent = 1;
    chart->SetCategoryLabel(1, "A");
    RecordingCanvas canvas(Rect{1, 1, 401, 479});
    chart->Draw(canvas, '.');
    const auto texts = canvas.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "25%"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "50%"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "A"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "2"), texts.end());
    // the pie shrank to leave room for them beside it (it would be 400 wide)
    const auto pies = canvas.OpsOf(Kind::Pie);
    ASSERT_FALSE(pies.empty());
    EXPECT_LT(pies[0].rect.Width(), 400);
}

TEST(Pie3DChart, PassesInOrderWithDarkColours) {
    auto chart = ChartWith(kTypePie3D, {{1, 1, 2}});
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    std::vector<const CanvasOp*> pies;
    std::size_t firstRim = 0, lastRim = 0, arc = 0;
    const auto& ops = canvas.Ops();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == Kind::Pie) pies.push_back(&ops[i]);
        if (ops[i].kind == Kind::Polygon) {
            if (!firstRim) firstRim = i;
            lastRim = i;
            EXPECT_EQ(ops[i].pen.style, PenStyle::Null);
        }
        if (ops[i].kind == Kind::Arc) arc = i;
    }
    ASSERT_EQ(pies.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        const Color colour = chart->SeriesColor(k + 1);
        EXPECT_EQ(pies[k]->brush.color, DarkColor(colour)) << "bottom face " << k;
        EXPECT_EQ(pies[k + 3]->brush.color, colour) << "top face " << k;
        EXPECT_GT(pies[k]->rect.top, pies[k + 3]->rect.top);  // lowered by the depth
    }
    EXPECT_GT(firstRim, static_cast<std::size_t>(pies[2] - ops.data()));
    EXPECT_LT(lastRim, arc);
    EXPECT_LT(arc, static_cast<std::size_t>(pies[3] - ops.data()));
    EXPECT_EQ(DarkColor(Rgb(40, 128, 255)), Rgb(0, 78, 205));
}

// A smooth canvas gets no bottom face: the rim alone must cover the pie's whole front, from its
// left side to its right, whichever sector's span crosses the turn's start.
TEST(Pie3DChart, OnAnAntiAliasedCanvasTheRimAloneCoversTheFront) {
    class SmoothRecording : public RecordingCanvas {
    public:
        using RecordingCanvas::RecordingCanvas;
        bool AntiAliased() const override { return true; }
    };
    for (std::int32_t degrees : {0, 45, 90, 180, 270, 350}) {
        SCOPED_TRACE(degrees);
        auto chart = ChartWith(kTypePie3D, {{950, 420, 310, 180, 140}});
        chart->SetStartAngle(degrees);
        SmoothRecording canvas(kScreen);
        chart->Draw(canvas, '.');
        const auto pies = canvas.OpsOf(Kind::Pie);
        ASSERT_EQ(pies.size(), 5u) << "the top faces only";
        const Rect top = pies[0].rect;
        std::vector<bool> covered(static_cast<std::size_t>(top.Width()), false);
        for (const CanvasOp& rim : canvas.OpsOf(Kind::Polygon)) {
            if (rim.pen.style != PenStyle::Null) continue;
            const auto [lo, hi] = std::minmax_element(rim.points.begin(), rim.points.end(),
                                                      [](Point a, Point b) { return a.x < b.x; });
            for (std::int32_t x = lo->x; x < hi->x; ++x) covered[x - top.left] = true;
        }
        // The last column is the ellipse's own (GDI's box leaves it out).
        const auto gap = std::find(covered.begin(), covered.end() - 1, false);
        EXPECT_EQ(gap, covered.end() - 1) << "no rim at x = " << top.left + (gap - covered.begin());
    }
}

TEST(Column3DChart, NegativesAndFloorBeforeEveryPositiveBar) {
    auto chart = ChartWith(kTypeColumn3D, {{-20, 30, -10}, {15, -5, 25}});
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    const Color floor = Rgb(200, 200, 200);
    std::size_t lastNegativeOrFloor = 0, firstPositive = canvas.Ops().size();
    const auto& ops = canvas.Ops();
    std::int32_t zero = 0;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == Kind::Polygon && ops[i].brush.color == floor &&
            ops[i].points[1].x > ops[i].points[0].x) {
            zero = ops[i].points[0].y;  // the floor starts at the origin
        }
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const CanvasOp& op = ops[i];
        if (op.kind != Kind::Polygon || op.brush.color == floor) continue;
        if (op.brush.color != chart->SeriesColor(1) && op.brush.color != chart->SeriesColor(2))
            continue;
        // a front face: [(x0, y1), (x1, y1), (x1, y0), (x0, y0)]
        if (op.points[0].y > zero) lastNegativeOrFloor = i;
        if (op.points[0].y < zero) firstPositive = std::min(firstPositive, i);
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == Kind::Polygon && ops[i].brush.color == floor &&
            ops[i].points[0].y == zero) {
            lastNegativeOrFloor = std::max(lastNegativeOrFloor, i);
        }
    }
    EXPECT_LT(lastNegativeOrFloor, firstPositive);
    EXPECT_LT(firstPositive, ops.size());
}

TEST(Column3DChart, DepthCappedAtAThird) {
    auto chart = ChartWith(kTypeColumn3D, {{5, 10}});
    chart->current.relief = 500;
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    EXPECT_EQ(static_cast<Column3DChart&>(*chart).depthInUse, 478 / 3);
    chart->current.relief = 0;  // flat bars: degenerate side faces
    RecordingCanvas flat(kScreen);
    chart->Draw(flat, '.');
    EXPECT_EQ(static_cast<Column3DChart&>(*chart).depthInUse, 0);
}

TEST(ScatterChart, MarkersLinksAndDots) {
    for (int link : {1, 0}) {
        auto chart = ChartWith(kTypeScatter, {{1, 2, 3}, {10, 20, 15}});
        chart->current.linkPoints = link;
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        const Color colour = chart->SeriesColor(1);
        const auto markers = FilledWith(canvas, Kind::Rectangle, colour);
        ASSERT_EQ(markers.size(), 3u) << link;
        // pointSize 2: x - 1 .. x + 2; the highest and the last point sit on the plot's top and
        // right edges, and their markers are cut there
        EXPECT_EQ(markers[0].rect.Width(), 3);
        EXPECT_EQ(markers[0].rect.Height(), 3);
        EXPECT_EQ(markers[1].rect.Height(), 2);
        EXPECT_EQ(markers[2].rect.Width(), 2);
        std::vector<CanvasOp> series;
        for (const CanvasOp& l : Lines(canvas)) {
            if (l.pen.color == colour) series.push_back(l);
        }
        std::size_t links = 0, dots = 0;
        for (const CanvasOp& l : series) {
            if (l.points[0] == l.points[1]) continue;  // the return to the point after a marker
            if (l.points[1].x == l.points[0].x + 1 && l.points[1].y == l.points[0].y) {
                ++dots;
            } else {
                ++links;
            }
        }
        EXPECT_EQ(links, link ? 2u : 0u);
        EXPECT_EQ(dots, link ? 0u : 2u);
        const auto texts = canvas.Texts();
        for (const char* label : {"0", "1", "2", "3"}) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
        }
    }
}

TEST(ScatterChart, PrinterMarkersOutlinedInThePreviousPen) {
    auto chart = ChartWith(kTypeScatter, {{1, 2}, {10, 20}, {1, 2}, {5, 6}});
    RecordingCanvas printer(kScreen, SurfaceKind::Printer);
    chart->Draw(printer, '.');
    const auto markers = FilledWith(printer, Kind::Rectangle, chart->SeriesColor(3));
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].pen, (Pen{PenStyle::Solid, 1, 0}));
    bool dashedLink = false;
    for (const CanvasOp& l : Lines(printer)) {
        dashedLink |= l.pen.color == chart->SeriesColor(3) && l.pen.style == PenStyle::Dot;
    }
    EXPECT_TRUE(dashedLink);  // pair 2 is store series 3: (3 - 1) mod 5 = dot
}

}  // namespace
}  // namespace kv::chart

namespace kv::chart {
namespace {

TEST(Clipping, PlotClippedExceptInFiles) {
    for (std::int32_t type : {kTypeCurve, kTypeColumn, kTypeScatter}) {
        for (SurfaceKind kind : {SurfaceKind::Window, SurfaceKind::File}) {
            auto chart = ChartWith(type, {{1, 5, 3}, {2, 4, 6}});
            RecordingCanvas canvas(kScreen, kind);
            chart->Draw(canvas, '.');
            const auto clips = canvas.OpsOf(CanvasOp::Kind::ClipTo);
            EXPECT_EQ(clips.empty(), kind == SurfaceKind::File) << type;
            EXPECT_EQ(clips.size(), canvas.OpsOf(CanvasOp::Kind::Unclip).size()) << type;
        }
    }
}

}  // namespace
}  // namespace kv::chart
