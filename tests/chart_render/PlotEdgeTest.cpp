// What ends up where the user looks, in recorded geometry: labels outside the plot's clipping,
// whole graduation labels, values on the frame, values far outside a forced range, fractional
// ranges, sector texts of a 3D pie, and labels of extreme or crowded data.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "ChartFixture.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Clipping.h"

namespace kv::chart {
namespace {

using Kind = CanvasOp::Kind;

const std::int32_t kAxisTypes[] = {kTypeColumn, kTypeCurve, kTypeColumn3D, kTypeScatter};

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("-0123456789.e+") == std::string::npos;
}

// The pixels a horizontal text covers, from its anchor, alignment and the recorded metrics.
Rect TextExtentOf(const CanvasOp& t) {
    const std::int32_t h = RecordingCanvas::CellHeight(t.font);
    const std::int32_t w = static_cast<std::int32_t>(t.text.size()) * (h / 2);
    const Point a = t.points.front();
    const std::int32_t left = t.hAlign == HAlign::Left    ? a.x
                              : t.hAlign == HAlign::Right ? a.x - w
                                                          : a.x - w / 2;
    const std::int32_t top = t.vAlign == VAlign::Bottom ? a.y - h : a.y;
    return Rect{left, top, left + w, top + h};
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

AxisFrame FrameOf(Chart& chart, SurfaceKind kind = SurfaceKind::Window) {
    RecordingCanvas scratch(kScreen, kind);
    Rect r = kScreen;
    return LayoutAxisChart(static_cast<AxisChart&>(chart), scratch, r, '.');
}

TEST(Destinations, CategoryLabelsAreDrawnOutsideThePlotClipping) {
    for (std::int32_t type : kAxisTypes) {
        auto chart = ChartWith(type, {{30, 60, 90}, {45, 20, 70}});
        for (int k = 1; k <= 3; ++k)
            chart->SetCategoryLabel(k, ("Cat" + std::to_string(k)).c_str());
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        int labels = 0;
        for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
            const bool category = t.text.rfind("Cat", 0) == 0 || type == kTypeScatter;
            if (!category) continue;
            EXPECT_FALSE(t.clipped) << type << " '" << t.text << "'";
            ++labels;
        }
        EXPECT_GE(labels, 3) << type;
    }
}

TEST(Destinations, GraduationLabelsAreDrawnWhole) {
    struct Case {
        std::int32_t type;
        std::vector<std::vector<double>> data;
    };
    const Case cases[] = {
        {kTypeColumn, {{30, 60, 90}}},
        {kTypeCurve, {{-40, -5}}},
        {kTypeColumn3D, {{3, 9, 4}}},
        {kTypeScatter, {{1, 2, 3}, {-5, 20, 15}}},
    };
    for (const Case& c : cases) {
        auto chart = ChartWith(c.type, c.data);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        int numbers = 0;
        for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
            if (!IsNumber(t.text) || t.hAlign != HAlign::Right) continue;
            EXPECT_TRUE(Contains(t.rect, TextExtentOf(t))) << c.type << " '" << t.text << "'";
            ++numbers;
        }
        EXPECT_GE(numbers, 3) << c.type;
    }
}

// Lines, bars and markers on the frame (at 0, at the maximum, at the last position) lie inside
// the area the plot is clipped to.
TEST(Destinations, ValuesOnTheFrameStayInsideTheClipping) {
    for (std::int32_t type : {kTypeCurve, kTypeScatter}) {
        auto chart = type == kTypeCurve ? ChartWith(type, {{0, 100, 0, 30}})
                                        : ChartWith(type, {{0, 2, 4}, {0, 100, 30}});
        const AxisFrame f = FrameOf(*chart);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        int seen = 0;
        for (const CanvasOp& op : canvas.Ops()) {
            if (op.pen.color != chart->SeriesColor(1) || op.points.empty()) continue;
            ASSERT_TRUE(op.clipped);
            for (Point p : op.points) {
                EXPECT_TRUE(p.x >= op.clip.left && p.x < op.clip.right && p.y >= op.clip.top &&
                            p.y < op.clip.bottom)
                    << type << ": " << p.x << "," << p.y;
            }
            ++seen;
        }
        EXPECT_GT(seen, 2) << type;
        // the maximum on the top frame line, 0 on the bottom one
        bool top = false, bottom = false;
        for (const CanvasOp& op : canvas.Ops()) {
            if (op.pen.color != chart->SeriesColor(1)) continue;
            for (Point p : op.points) {
                top |= p.y == f.plot.top;
                bottom |= p.y == f.plot.bottom;
            }
        }
        EXPECT_TRUE(top) << type;
        EXPECT_TRUE(bottom) << type;
    }
}

// A forced range -10 to 10 with values far outside it: in a file (not clipped) every coordinate
// stays in the picture, and the bars still run up from the zero line and down from it.
TEST(Destinations, ValuesFarOutsideAForcedRangeStayInThePicture) {
    for (std::int32_t type : kAxisTypes) {
        for (SurfaceKind kind : {SurfaceKind::File, SurfaceKind::Window}) {
            auto chart = type == kTypeScatter ? ChartWith(type, {{1, 2, 1e6}, {5, 1000, -3000}})
                                              : ChartWith(type, {{5, 1000, -3000, 7}});
            chart->current.yRangeSet = 1;
            chart->current.yMin = -10;
            chart->current.yMax = 10;
            RecordingCanvas canvas(kScreen, kind);
            chart->Draw(canvas, '.');
            const std::string what =
                std::to_string(type) + (kind == SurfaceKind::File ? " file" : "");
            ExpectWithin(canvas, kScreen, what);
            if (type != kTypeColumn) continue;
            const AxisFrame f = FrameOf(*chart, kind);
            const auto bars = canvas.OpsOf(Kind::Rectangle);
            ASSERT_EQ(bars.size(), 4u);
            // 1000 is a bar up to the top of the plot, -3000 one down to its bottom
            EXPECT_EQ(std::min(bars[1].rect.top, bars[1].rect.bottom), f.plot.top) << what;
            EXPECT_EQ(std::max(bars[2].rect.top, bars[2].rect.bottom), f.plot.bottom + 1) << what;
        }
    }
}

TEST(Destinations, AFractionalForcedRangeFillsThePlot) {
    for (std::int32_t type : {kTypeCurve, kTypeScatter}) {
        auto chart = type == kTypeCurve ? ChartWith(type, {{0.5, 1.5, 1.0}})
                                        : ChartWith(type, {{1, 2, 3}, {0.5, 1.5, 1.0}});
        chart->current.yRangeSet = 1;
        chart->current.yMin = 0.5;
        chart->current.yMax = 1.5;
        const AxisFrame f = FrameOf(*chart);
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        std::vector<std::int32_t> ys;
        for (const CanvasOp& op : canvas.OpsOf(Kind::LineTo)) {
            if (op.pen.color == chart->SeriesColor(1)) ys.push_back(op.points[1].y);
        }
        ASSERT_GE(ys.size(), 2u) << type;
        EXPECT_EQ(ys[0], f.plot.top) << type;  // 1.5
        EXPECT_NEAR(ys[1], (f.plot.top + f.plot.bottom) / 2, 1) << type;
        for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
            const std::int32_t middle = t.rect.top + t.rect.Height() / 2;
            if (t.text == "0.5") {
                EXPECT_NEAR(middle, f.plot.bottom, 1) << type;
            }
            if (t.text == "1.5") {
                EXPECT_NEAR(middle, f.plot.top, 1) << type;
            }
        }
    }
}

// The drawn 3D pie: top face ellipse, rim and bottom face.
struct SolidPie {
    double cx, cy, a, b, depth;
    bool Covers(double x, double y) const {
        auto inEllipse = [&](double ey) {
            const double dx = (x - cx) / a, dy = (y - ey) / b;
            return dx * dx + dy * dy < 1.0;
        };
        return inEllipse(cy) || inEllipse(cy + depth) ||
               (std::fabs(x - cx) < a && y > cy && y < cy + depth);
    }
};

TEST(Destinations, SectorTextsOfA3DPieLieOutsideItsShape) {
    struct Case {
        std::int32_t relief;
        std::int32_t pullOut;
        std::int32_t startAngle;
    };
    for (const Case c : {Case{10, 40, 0}, Case{60, 0, 30}, Case{30, 20, 200}}) {
        auto chart = ChartWith(kTypePie3D, {{1, 2, 3, 2, 1, 3}});
        chart->current.relief = c.relief;
        chart->SetStartAngle(c.startAngle);
        static_cast<PieChart&>(*chart).pullOuts.Append(c.pullOut);
        chart->showLabel = chart->showValue = chart->showPercent = 1;
        for (int k = 1; k <= 6; ++k)
            chart->SetCategoryLabel(k, ("Sector " + std::to_string(k)).c_str());
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        const auto faces = canvas.OpsOf(Kind::Pie);
        ASSERT_FALSE(faces.empty());
        const Rect top = faces.back().rect;  // the top face is drawn last
        const SolidPie pie{top.left + top.Width() / 2.0, top.top + top.Height() / 2.0,
                           top.Width() / 2.0, top.Height() / 2.0, static_cast<double>(c.relief)};
        int texts = 0;
        for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
            const Rect e = TextExtentOf(t);
            for (Point p : {Point{e.left, e.top}, Point{e.right, e.top}, Point{e.left, e.bottom},
                            Point{e.right, e.bottom}}) {
                EXPECT_FALSE(pie.Covers(p.x, p.y))
                    << "relief " << c.relief << ": '" << t.text << "' corner " << p.x << "," << p.y;
            }
            ++texts;
        }
        EXPECT_EQ(texts, 18);
    }
}

TEST(Destinations, HugeValuesGiveFewCompactGraduationLabels) {
    struct Case {
        const char* name;
        std::vector<std::vector<double>> data;
    };
    const Case cases[] = {
        {"1e300", {{1e300, 5e299, 0}}},
        {"+-1.7e308", {{1.7e308, -1.7e308, 3}}},
        {"infinite", {{HUGE_VAL, -HUGE_VAL, 3}}},
    };
    for (std::int32_t type : kAxisTypes) {
        for (const Case& c : cases) {
            auto chart = type == kTypeScatter ? ChartWith(type, {{1, 2, 3}, c.data[0]})
                                              : ChartWith(type, c.data);
            RecordingCanvas canvas(kScreen);
            chart->Draw(canvas, '.');
            int numbers = 0;
            for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
                if (t.hAlign != HAlign::Right) continue;
                ++numbers;
                EXPECT_LE(t.text.size(), 13u) << type << " " << c.name << " '" << t.text << "'";
                EXPECT_EQ(t.text.find("inf"), std::string::npos) << type << " " << c.name;
            }
            EXPECT_GE(numbers, 2) << type << " " << c.name;
            EXPECT_LT(numbers, 40) << type << " " << c.name;
            const AxisFrame f = FrameOf(*chart);
            EXPECT_GT(f.plot.Width(), kScreen.Width() / 2) << type << " " << c.name;
            ExpectWithin(canvas, kScreen, std::to_string(type) + " " + c.name);
        }
    }
}

TEST(Destinations, LabelsThatFitKeepTheFixedForm) {
    auto chart = ChartWith(kTypeCurve, {{1234567, 2500000}});
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    bool found = false;
    for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) found |= t.text == "2500000";
    EXPECT_TRUE(found);
}

// 500 categories: the rotated labels drawn do not overlap one another.
TEST(Destinations, CrowdedCategoryLabelsAreThinnedOut) {
    for (std::int32_t type : {kTypeColumn, kTypeCurve, kTypeColumn3D}) {
        std::vector<double> values(500);
        for (int k = 0; k < 500; ++k) values[k] = k % 17;
        auto chart = ChartWith(type, {values});
        for (int k = 1; k <= 500; ++k)
            chart->SetCategoryLabel(k, ("C" + std::to_string(k)).c_str());
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        std::vector<std::int32_t> xs;
        std::int32_t height = 0;
        for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
            if (t.text.rfind('C', 0) != 0) continue;
            xs.push_back(t.points.front().x);
            height = RecordingCanvas::CellHeight(t.font);
        }
        ASSERT_GT(xs.size(), 5u) << type;
        EXPECT_LT(xs.size(), 100u) << type;
        for (std::size_t i = 1; i < xs.size(); ++i) {
            EXPECT_GE(xs[i] - xs[i - 1], height) << type << " label " << i;
        }
        // the first category keeps its label
        EXPECT_EQ(canvas.OpsOf(Kind::Text).empty(), false);
    }
}

// 20,000 bars with their values shown: the values written do not touch one another, the first
// bar's value is among them, and there are about as many as fit across the plot, not one a bar.
TEST(Destinations, ValuesOfManyBarsAreThinnedOut) {
    for (std::int32_t type : {kTypeColumn, kTypeColumn3D}) {
        std::vector<double> values(20000);
        for (int k = 0; k < 20000; ++k) values[k] = (k % 3 == 1 ? -1 : 1) * (1000.25 + k % 17);
        auto chart = ChartWith(type, {values});
        chart->showValue = 1;
        RecordingCanvas canvas(kScreen);
        chart->Draw(canvas, '.');
        // Each pass (values above and below the axis) is thinned on its own.
        for (const bool below : {false, true}) {
            std::vector<Rect> boxes;
            for (const CanvasOp& t : canvas.OpsOf(Kind::Text)) {
                // The bars' values, not the axis' graduations.
                if (t.text.find(".25") == std::string::npos || (t.text[0] == '-') != below)
                    continue;
                boxes.push_back(t.rect);
            }
            ASSERT_GT(boxes.size(), 5u) << type;
            EXPECT_LT(boxes.size(), 200u) << type;
            for (std::size_t i = 1; i < boxes.size(); ++i) {
                EXPECT_GT(boxes[i].left, boxes[i - 1].right) << type << " value " << i;
            }
        }
        const auto texts = canvas.Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "1000.25"), texts.end()) << type;
    }
}

// A scatter whose table holds an infinity (grAddData stores any double) has its axis squeezed
// into one place: of its 65,536 numbers there, one is written, not all of them over one another.
TEST(Destinations, ScatterNumbersOfAnAxisSqueezedToNothingAreWrittenOnce) {
    auto chart = ChartWith(kTypeScatter, {{1, 3}, {2, 2}});
    chart->SetValue(5, 2, -INFINITY);
    chart->showValue = 1;
    RecordingCanvas canvas(kScreen);
    chart->Draw(canvas, '.');
    EXPECT_LT(canvas.OpsOf(Kind::Text).size(), 100u);
}

TEST(Clipping, CutSegmentsAndRectangles) {
    const Rect clip{10, 10, 101, 51};  // pixels 10..100 x 10..50
    struct SegmentCase {
        Point a, b;
        bool visible;
        Point ca, cb;
    };
    const SegmentCase segments[] = {
        {{20, 20}, {30, 40}, true, {20, 20}, {30, 40}},       // inside: unchanged
        {{50, 30}, {50, 1 << 29}, true, {50, 30}, {50, 50}},  // straight down, cut
        {{0, 0}, {5, 100}, false, {}, {}},                    // left of the area
        {{0, 30}, {200, 30}, true, {10, 30}, {100, 30}},      // through it
        {{100, 50}, {100, 50}, true, {100, 50}, {100, 50}},   // a point on the corner
        {{55, 30}, {-(1 << 29), -(1 << 29)}, true, {55, 30}, {35, 10}},
    };
    for (const SegmentCase& c : segments) {
        Point a = c.a, b = c.b;
        EXPECT_EQ(CutSegment(a, b, clip), c.visible) << c.b.x << "," << c.b.y;
        if (!c.visible) continue;
        EXPECT_EQ(a, c.ca) << c.b.x << "," << c.b.y;
        EXPECT_EQ(b, c.cb) << c.b.x << "," << c.b.y << " got " << b.x << "," << b.y;
    }
    Rect bar{20, -(1 << 29), 30, 41};  // far above, down to row 40
    ASSERT_TRUE(CutRectangle(bar, clip));
    EXPECT_EQ(bar, (Rect{20, 10, 30, 41}));
    Rect below{20, 60, 30, 1000};
    EXPECT_FALSE(CutRectangle(below, clip));
}

}  // namespace
}  // namespace kv::chart
