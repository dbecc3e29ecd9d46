// The renderers through real GDI (under Wine): each chart type drawn into a 640 x 480 memory
// bitmap, probed at computed places, and saved as a BMP to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ChartFixture.h"
#include "chart/model/Chart.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/win32/GdiCanvas.h"
#include "chart/render/AxisLayout.h"
#include "chart/render/Format.h"
#include "chart/render/Text.h"
#include "platform/win32/Dib.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Rect kArea{1, 1, kWidth - 1, kHeight - 1};

// A white 32-bit top-down DIB selected into a memory context.
class Bitmap {
public:
    Bitmap() : dc_(CreateCompatibleDC(nullptr)) {
        bitmap_ = kv::platform::NewDib32(kWidth, kHeight, &bits_);
        previous_ = SelectObject(dc_, bitmap_.get());
        PatBlt(dc_, 0, 0, kWidth, kHeight, WHITENESS);
    }
    ~Bitmap() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    HDC dc() const { return dc_; }
    bool SameAs(const Bitmap& other) const {
        GdiFlush();
        return std::memcmp(bits_, other.bits_, sizeof *bits_ * kWidth * kHeight) == 0;
    }
    int DifferentPixels(const Bitmap& other) const {
        GdiFlush();
        int n = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            n += (bits_[i] ^ other.bits_[i]) & 0xFFFFFF ? 1 : 0;
        return n;
    }
    Color Pixel(int x, int y) const {
        GdiFlush();
        const std::uint32_t v = bits_[y * kWidth + x];
        return Rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    std::size_t Count(Color c) const {
        GdiFlush();
        std::size_t n = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) n += Pixel(i % kWidth, i / kWidth) == c;
        return n;
    }
    // Saved for a look by eye under the test's working folder.
    void Save(const std::string& name) const {
        GdiFlush();
        CreateDirectoryA("chart_render_images", nullptr);
        const std::string path = "chart_render_images\\" + name + ".bmp";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = kWidth;
        info.biHeight = -kHeight;
        info.biPlanes = 1;
        info.biBitCount = 32;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + kWidth * kHeight * 4;
        std::fwrite(&file, sizeof file, 1, f);
        std::fwrite(&info, sizeof info, 1, f);
        // GDI leaves the fourth byte 0; written opaque, so that viewers which read it as alpha
        // (ImageMagick does) show the picture.
        std::vector<std::uint32_t> opaque(bits_, bits_ + kWidth * kHeight);
        for (std::uint32_t& pixel : opaque) pixel |= 0xFF000000u;
        std::fwrite(opaque.data(), 4, opaque.size(), f);
        std::fclose(f);
    }

private:
    HDC dc_;
    kv::platform::GdiObject<HBITMAP> bitmap_;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

std::unique_ptr<Chart> TitledChart(std::int32_t type,
                                   const std::vector<std::vector<double>>& series) {
    std::unique_ptr<Chart> chart = ChartWith(type, series);
    chart->current.titlePosition = kTitleTop;
    chart->current.title.Assign("Chart");
    return chart;
}

const Color kWhite = Rgb(255, 255, 255);

// The axis frame the chart computes for itself in this rectangle, with real font metrics.
AxisFrame FrameOf(Chart& chart, Bitmap& bitmap, Rect r) {
    GdiCanvas scratch(bitmap.dc(), kArea, SurfaceKind::Control);
    LayoutTitle(chart, scratch, r);
    return ComputePlotArea(static_cast<AxisChart&>(chart), scratch, r, '.');
}

void Draw(Chart& chart, Bitmap& bitmap, const char* name) {
    {
        GdiCanvas canvas(bitmap.dc(), kArea, SurfaceKind::Control);
        chart.Draw(canvas, '.');
    }
    bitmap.Save(name);
}

// The chart recorded as a file destination draws into a metafile (nothing clipped).
HMETAFILE RecordMetafile(Chart& chart) {
    HDC recorder = CreateMetaFileA(nullptr);
    if (recorder == nullptr) return nullptr;
    {
        GdiCanvas canvas(recorder, kArea, SurfaceKind::File);
        chart.Draw(canvas, '.');
    }
    return CloseMetaFile(recorder);
}

// Pixels a played-back metafile may differ from the screen by (a reversed bar or a wrapped line
// differs by thousands).
constexpr int kReplayTolerance = 100;

// The chart's metafile played back by GDI into a bitmap of the same size, saved beside the
// screen picture; how many pixels differ from it.
int ReplayedDifference(Chart& chart, const Bitmap& screen, const std::string& name) {
    HMETAFILE metafile = RecordMetafile(chart);
    if (metafile == nullptr) return -1;
    Bitmap replayed;
    PlayMetaFile(replayed.dc(), metafile);
    DeleteMetaFile(metafile);
    replayed.Save(name + "_wmf");
    return screen.DifferentPixels(replayed);
}

TEST(GdiCanvas, ColumnBarsInSeriesColours) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeColumn, {{30, 60, 90}, {45, 20, 70}});
    Draw(*chart, bitmap, "column");
    // the frame seen after drawing: the same rectangle, the same fonts
    PatBlt(bitmap.dc(), 0, 0, 1, 1, WHITENESS);
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    const ColumnBars bars = ColumnBarWidth(f.xScale, 2, 10, 1.0);
    auto barCentre = [&](int k, int s, double v) {
        const double x =
            f.origin.x + bars.spacing + (k - 1) * f.xScale + (s - 1 + 0.5) * bars.width;
        const int y = (ValueToY(v, f.origin.y, f.yScale, 0) + f.origin.y) / 2;
        return POINT{static_cast<LONG>(x), y};
    };
    const POINT a = barCentre(1, 1, 30), b = barCentre(2, 2, 20), c = barCentre(3, 2, 70);
    EXPECT_EQ(bitmap.Pixel(a.x, a.y), Rgb(0, 255, 0));
    EXPECT_EQ(bitmap.Pixel(b.x, b.y), Rgb(128, 0, 128));
    EXPECT_EQ(bitmap.Pixel(c.x, c.y), Rgb(128, 0, 128));
    EXPECT_EQ(bitmap.Pixel(a.x, f.plot.top + 2), kWhite);  // above the bar
    EXPECT_EQ(bitmap.Pixel(kWidth - 2, f.plot.top + 2), kWhite);
}

TEST(GdiCanvas, LineThroughItsValues) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeCurve, {{10, 50, 90}});
    Draw(*chart, bitmap, "line");
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    const int x = f.origin.x + static_cast<int>(f.xScale);
    EXPECT_EQ(bitmap.Pixel(x, ValueToY(50, f.origin.y, f.yScale, 0)), Rgb(0, 255, 0));
    EXPECT_EQ(bitmap.Pixel(f.origin.x + static_cast<int>(f.xScale / 2), f.plot.top + 2), kWhite);
}

TEST(GdiCanvas, PieSectorsWhereTheyBelong) {
    for (std::int32_t type : {kTypePie, kTypePie3D}) {
        Bitmap bitmap;
        auto chart = TitledChart(type, {{1, 1, 2}});
        chart->current.titlePosition = kTitleNone;
        Draw(*chart, bitmap, type == kTypePie ? "pie" : "pie3d");
        // pie box (81, 1, 559, 479); the 3D top face is 10 units shorter
        const int cy = type == kTypePie ? 240 : 235;
        EXPECT_EQ(bitmap.Pixel(420, cy - 100), Rgb(0, 255, 0)) << type;   // 12 to 3 o'clock
        EXPECT_EQ(bitmap.Pixel(420, cy + 80), Rgb(128, 0, 128)) << type;  // 3 to 6 o'clock
        EXPECT_EQ(bitmap.Pixel(180, cy), Rgb(128, 128, 0)) << type;       // the left half
        EXPECT_EQ(bitmap.Pixel(90, 10), kWhite) << type;
        EXPECT_EQ(bitmap.Pixel(600, 240), kWhite) << type;
        if (type == kTypePie3D) {
            // the front rim under the left half, in the dark olive
            EXPECT_EQ(bitmap.Pixel(180, 431), Rgb(78, 78, 0));
        }
    }
}

TEST(GdiCanvas, Column3DFrontFacesWallAndFloor) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeColumn3D, {{50}});
    Draw(*chart, bitmap, "column3d");
    Rect r = kArea;
    {
        GdiCanvas scratch(bitmap.dc(), kArea, SurfaceKind::Control);
        LayoutTitle(*chart, scratch, r);
    }
    r.right -= 10;
    r.top += 10;
    const AxisFrame f = FrameOf(*chart, bitmap, r);
    const int x = f.origin.x + 10 + (f.plot.Width() - 20) / 2;
    const int y = (ValueToY(50, f.origin.y, f.yScale, 0) + f.origin.y) / 2;
    EXPECT_EQ(bitmap.Pixel(x, y), Rgb(0, 255, 0));
    EXPECT_GT(bitmap.Count(Rgb(0, 205, 0)), 100u);      // top and side faces
    EXPECT_GT(bitmap.Count(Rgb(200, 200, 200)), 500u);  // wall and floor
    EXPECT_EQ(bitmap.Pixel(kWidth - 3, f.plot.top + 2), kWhite);
}

TEST(GdiCanvas, ScatterMarkersOnTheirPoints) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeScatter, {{1, 2, 3}, {10, 20, 15}});
    Draw(*chart, bitmap, "scatter");
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    const std::int32_t whole = Trunc(f.yAxisMin);
    // Probed one unit left of and below each centre: still on the 3 x 3 marker, and inside the
    // clipping (the highest and the last point sit on the plot's top and right edges).
    for (auto [px, py] : {std::pair{1.0, 10.0}, {2.0, 20.0}, {3.0, 15.0}}) {
        const int x = XToPixel(px, f.origin.x, f.xScale, f.first) - 1;
        const int y = ValueToY(py, f.origin.y, f.yScale, whole) + 1;
        EXPECT_EQ(bitmap.Pixel(x, y), Rgb(0, 255, 0)) << px << " at " << x << "," << y;
    }
    EXPECT_EQ(bitmap.Pixel(XToPixel(1.5, f.origin.x, f.xScale, f.first), f.plot.bottom - 3),
              kWhite);
}

TEST(GdiCanvas, MetafileRecordingMeasuresOnTheScreen) {
    HDC recorder = CreateMetaFileA(nullptr);
    ASSERT_NE(recorder, nullptr);
    auto chart = TitledChart(kTypeCurve, {{1, 4, 2}, {3, 1, 5}});
    chart->current.legendPosition = kLegendRight;
    chart->current.yAxisTitle.Assign("Values");
    {
        GdiCanvas canvas(recorder, Rect{1, 1, 638, 478}, SurfaceKind::File);
        canvas.SetFont(chart->labelFont);
        EXPECT_GT(canvas.TextExtent("Label").cx, 10);
        EXPECT_GT(canvas.CurrentFontMetrics().height, 5);
        chart->Draw(canvas, '.');
    }
    HMETAFILE metafile = CloseMetaFile(recorder);
    ASSERT_NE(metafile, nullptr);
    EXPECT_GT(GetMetaFileBitsEx(metafile, 0, nullptr), 1000u);
    DeleteMetaFile(metafile);
}

// Rectangles through the canvas give GDI's own pixels, also where the canvas fills them in one
// blit (outline and fill of one colour), clipped or not, down to the sizes GDI treats apart.
TEST(GdiCanvas, RectanglesGiveGdisOwnPixels) {
    const Color red = Rgb(200, 0, 0);
    const Rect clip{30, 30, 100, 100};
    struct Case {
        Rect r;
        Color pen;
        bool clipped;
    };
    const Case cases[] = {
        {{10, 10, 13, 13}, red, false}, {{10, 10, 12, 12}, red, false},
        {{10, 10, 11, 11}, red, false}, {{10, 10, 11, 20}, red, false},
        {{5, 7, 300, 200}, red, true},  {{20, 20, 60, 50}, Rgb(0, 0, 255), true},
        {{60, 50, 20, 20}, red, false},
    };
    for (const Case& c : cases) {
        Bitmap viaCanvas;
        Bitmap viaGdi;
        {
            GdiCanvas canvas(viaCanvas.dc(), kArea, SurfaceKind::Control);
            canvas.SetPen(Pen{PenStyle::Solid, 1, c.pen});
            canvas.SetBrush(Brush::Solid(red));
            if (c.clipped) canvas.ClipTo(clip);
            canvas.Rectangle(c.r);
        }
        HDC dc = viaGdi.dc();
        HPEN pen = CreatePen(PS_SOLID, 1, c.pen);
        HBRUSH brush = CreateSolidBrush(red);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        if (c.clipped) IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        ::Rectangle(dc, c.r.left, c.r.top, c.r.right, c.r.bottom);
        SelectClipRgn(dc, nullptr);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
        EXPECT_TRUE(viaCanvas.SameAs(viaGdi))
            << c.r.left << "," << c.r.top << "-" << c.r.right << "," << c.r.bottom;
    }
}

TEST(GdiCanvas, DecimalSeparatorFromTheProfile) {
    // Read once before the change, so a kept value would show here.
    EXPECT_EQ(ReadDecimalSeparatorSetting(), '.');
    WriteProfileStringA("INTL", "sDecimal", ",");
    EXPECT_EQ(ReadDecimalSeparatorSetting(), ',');
    EXPECT_EQ(FormatPercent(33.3333, 1, ReadDecimalSeparatorSetting()), "33,3%");
    WriteProfileStringA("INTL", "sDecimal", ".");
    EXPECT_EQ(ReadDecimalSeparatorSetting(), '.');
}

}  // namespace
}  // namespace kv::chart

namespace kv::chart {
namespace {

// Every piece of furniture at once, for a look by eye: legend, axis titles, grids, rotated
// labels, negative values with their texts, sector texts, a turned 3D pie.
TEST(GdiCanvas, FurnitureImages) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::vector<double>> data;
        std::int32_t startAngle;
    };
    const Case cases[] = {
        {"column_full", kTypeColumn, {{-30, 50, 12.5, 80}, {20, -10, 40, 60}}, 0},
        {"column3d_full", kTypeColumn3D, {{-30, 50, 12.5, 80}, {20, -10, 40, 60}}, 0},
        {"line_full", kTypeCurve, {{-30, 50, 12.5, 80}, {20, -10, 40, 60}}, 0},
        {"pie_full", kTypePie, {{10, 25, 0.5, 40, 24.5}}, 30},
        {"pie3d_full", kTypePie3D, {{10, 25, 0.5, 40, 24.5}}, 120},
        {"pie3d_pulled", kTypePie3D, {{10, 25, 5, 40, 24.5}}, 0},
        {"scatter_full", kTypeScatter, {{1, 2, 3.5, 5}, {-30, 50, 12.5, 80}}, 0},
    };
    for (const Case& c : cases) {
        Bitmap bitmap;
        auto chart = TitledChart(c.type, c.data);
        chart->current.legendPosition = kLegendRight;
        chart->current.horizontalGrid = chart->current.verticalGrid = 1;
        chart->current.xAxisTitle.Assign("Months of the year");
        chart->current.yAxisTitle.Assign("Amount");
        chart->showValue = chart->showPercent = chart->showLabel = 1;
        chart->SetSeriesLabel(1, "Receipts");
        chart->SetSeriesLabel(2, "Spending");
        const char* months[] = {"January", "February", "March", "April", "May"};
        for (int k = 0; k < 5; ++k) chart->SetCategoryLabel(k + 1, months[k]);
        chart->SetStartAngle(c.startAngle);
        if (c.type == kTypePie || c.type == kTypePie3D)
            static_cast<PieChart&>(*chart).pullOuts.Append(20);
        Draw(*chart, bitmap, c.name);
        const Color second = chart->SeriesColor(c.type == kTypeScatter ? 1 : 2);
        EXPECT_GT(bitmap.Count(second), 40u) << c.name;
        // the file, played back by GDI, is the picture on the screen
        const int differ = ReplayedDifference(*chart, bitmap, c.name);
        EXPECT_GE(differ, 0) << c.name;
        EXPECT_LE(differ, kReplayTolerance) << c.name;
    }
}

}  // namespace
}  // namespace kv::chart

namespace kv::chart {
namespace {

TEST(GdiCanvas, GivesTheContextBackAsItFoundIt) {
    Bitmap bitmap;
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ oldPen = SelectObject(bitmap.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(bitmap.dc(), brush);
    HGDIOBJ font = GetCurrentObject(bitmap.dc(), OBJ_FONT);
    auto chart = TitledChart(kTypeScatter, {{1, 2, 3}, {10, 20, 15}});
    chart->current.legendPosition = kLegendLeft;
    chart->current.yAxisTitle.Assign("Rotated");
    {
        GdiCanvas canvas(bitmap.dc(), kArea, SurfaceKind::Control);
        EXPECT_EQ(canvas.CurrentPen(), (Pen{PenStyle::Solid, 1, 0}));  // a fresh context's pen
        chart->Draw(canvas, '.');
        canvas.ClipTo(Rect{10, 10, 20, 20});
    }
    EXPECT_EQ(GetCurrentObject(bitmap.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(bitmap.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(bitmap.dc(), OBJ_FONT), font);
    // no clipping left behind: a pixel far outside the last clip can be painted
    PatBlt(bitmap.dc(), 600, 400, 1, 1, BLACKNESS);
    EXPECT_EQ(bitmap.Pixel(600, 400), Rgb(0, 0, 0));
    SelectObject(bitmap.dc(), oldPen);
    SelectObject(bitmap.dc(), oldBrush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

}  // namespace
}  // namespace kv::chart

namespace kv::chart {
namespace {

int CountInBox(const Bitmap& bitmap, const Rect& box, Color c) {
    int n = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, kHeight); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, kWidth); ++x)
            n += bitmap.Pixel(x, y) == c;
    }
    return n;
}

// Text pixels: dark, whether or not the glyphs are smoothed.
int CountDarkInBox(const Bitmap& bitmap, const Rect& box) {
    int n = 0;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, kHeight); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, kWidth); ++x) {
            const Color c = bitmap.Pixel(x, y);
            n += RedOf(c) < 160 && GreenOf(c) < 160 && BlueOf(c) < 160;
        }
    }
    return n;
}

// Category labels under the bars and the lowest graduation label, whole, on the screen.
TEST(GdiCanvas, ColumnLabelsAndTheLowestGraduationShow) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeColumn, {{30, 60, 90}});
    const char* names[] = {"Alpha", "Beta", "Gamma"};
    for (int k = 0; k < 3; ++k) chart->SetCategoryLabel(k + 1, names[k]);
    Draw(*chart, bitmap, "column_labels");
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    for (int k = 0; k < 3; ++k) {
        const int left = f.origin.x + static_cast<int>(k * f.xScale);
        const Rect slot{left + 2, f.origin.y + 4, left + static_cast<int>(f.xScale) - 2, kHeight};
        EXPECT_GT(CountDarkInBox(bitmap, slot), 10) << names[k];
    }
    // the lower half of "0", below its tick at the bottom of the plot
    const Rect zeroLower{f.area.left, f.origin.y + 2, f.origin.x - 2, f.origin.y + 10};
    EXPECT_GT(CountDarkInBox(bitmap, zeroLower), 1);
}

// A series along 0 and along the axis maximum is drawn on the frame lines, not clipped away.
TEST(GdiCanvas, ValuesOnTheFrameShow) {
    Bitmap bitmap;
    // 100 is a whole number of steps, so the axis ends at it: the series runs along both frame
    // lines.
    auto chart = TitledChart(kTypeCurve, {{0, 0, 100, 100}});
    Draw(*chart, bitmap, "line_on_frame");
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    ASSERT_EQ(f.yAxisMin, 0.0);
    ASSERT_EQ(f.yAxisMax, 100.0);
    const int run = static_cast<int>(f.xScale) / 2;
    const Color green = Rgb(0, 255, 0);
    EXPECT_GT(
        CountInBox(bitmap, Rect{f.plot.left, f.plot.bottom, f.plot.right + 1, f.plot.bottom + 1},
                   green),
        run);
    EXPECT_GT(
        CountInBox(bitmap, Rect{f.plot.left, f.plot.top, f.plot.right + 1, f.plot.top + 1}, green),
        run);
}

TEST(GdiCanvas, AFractionalForcedRangeStartsAtTheBottom) {
    Bitmap bitmap;
    auto chart = TitledChart(kTypeCurve, {{0.5, 1.5, 1.0}});
    chart->current.yRangeSet = 1;
    chart->current.yMin = 0.5;
    chart->current.yMax = 1.5;
    Draw(*chart, bitmap, "line_fractional_range");
    const AxisFrame f = FrameOf(*chart, bitmap, kArea);
    // 0.5 at the bottom of the plot, where the line starts
    const Rect start{f.origin.x, f.plot.bottom - 3, f.origin.x + 5, f.plot.bottom + 1};
    EXPECT_GT(CountInBox(bitmap, start, Rgb(0, 255, 0)), 0);
    EXPECT_EQ(CountInBox(bitmap, Rect{0, 0, kWidth, f.plot.top}, Rgb(0, 255, 0)), 0);
}

// Column bars as GDI draws them under their own labels, whatever the forced start: at the middle
// of the slot of category k the bar is as tall as its value.
TEST(GdiCanvas, ColumnBarsUnderTheirSlotsWithAForcedStart) {
    for (const double start : {1.0, 0.0, -2.0}) {
        Bitmap bitmap;
        auto chart = TitledChart(kTypeColumn, {{10, 20, 30, 40}});
        chart->current.xMinSet = start != 1.0;
        chart->current.xMin = start;
        const std::string name = "column_start" + std::to_string(static_cast<int>(start));
        Draw(*chart, bitmap, name.c_str());
        const AxisFrame f = FrameOf(*chart, bitmap, kArea);
        for (int k = 1; k <= 4; ++k) {
            const int middle = (XToPixel(k, f.origin.x, f.xScale, f.first) +
                                XToPixel(k + 1, f.origin.x, f.xScale, f.first)) /
                               2;
            const int tall = CountInBox(bitmap, Rect{middle, f.plot.top, middle + 1, f.origin.y},
                                        Rgb(0, 255, 0));
            EXPECT_NEAR(tall, 10 * k * f.yScale, 2) << name << " category " << k;
        }
    }
}

// The 16-bit coordinates of a metafile record: every one must lie in the picture.
std::vector<std::string> CoordinatesOutside(HMETAFILE metafile, const Rect& picture) {
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::vector<std::uint8_t> bits(size);
    GetMetaFileBitsEx(metafile, size, bits.data());
    auto word = [&](std::size_t at) {
        return static_cast<std::int16_t>(bits[at] | (bits[at + 1] << 8));
    };
    std::vector<std::string> outside;
    auto check = [&](int function, int x, int y) {
        if (x < picture.left - 1 || x > picture.right + 1 || y < picture.top - 1 ||
            y > picture.bottom + 1) {
            outside.push_back(std::to_string(function) + " at " + std::to_string(x) + "," +
                              std::to_string(y));
        }
    };
    std::size_t at = 18;  // after the 9-word header
    while (at + 6 <= bits.size()) {
        const std::uint32_t words = bits[at] | (bits[at + 1] << 8) | (bits[at + 2] << 16) |
                                    (static_cast<std::uint32_t>(bits[at + 3]) << 24);
        const int function = static_cast<std::uint16_t>(word(at + 4));
        const std::size_t p = at + 6;
        if (words < 3 || function == 0) break;
        switch (function) {
            case 0x0213:  // LineTo y, x
            case 0x0214:  // MoveTo
                check(function, word(p + 2), word(p));
                break;
            case 0x041B:  // Rectangle bottom, right, top, left
            case 0x0418:  // Ellipse
                check(function, word(p + 6), word(p + 4));
                check(function, word(p + 2), word(p));
                break;
            case 0x0324:  // Polygon count, x, y ...
            case 0x0325:  // Polyline
                for (int i = 0; i < word(p); ++i)
                    check(function, word(p + 2 + 4 * i), word(p + 4 + 4 * i));
                break;
            case 0x081A:  // Pie: yend, xend, ystart, xstart, bottom, right, top, left
            case 0x0817:  // Arc
                for (int i = 0; i < 4; ++i) check(function, word(p + 4 * i + 2), word(p + 4 * i));
                break;
            case 0x0A32:  // ExtTextOut y, x, count, options
                check(function, word(p + 2), word(p));
                break;
            default:
                break;
        }
        at += static_cast<std::size_t>(words) * 2;
    }
    return outside;
}

// Values far outside a forced range: the metafile's records stay in the picture (none wraps
// round at 16 bits) and the metafile played back by GDI is the picture drawn on the screen.
TEST(GdiCanvas, MetafileOfValuesFarOutsideTheRangeReplaysAsTheScreen) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::vector<std::vector<double>> data;
    };
    const Case cases[] = {
        {"column", kTypeColumn, {{5, 1000, -3000, 7}}},
        {"line", kTypeCurve, {{5, 1000, -3000, 7}}},
        {"column3d", kTypeColumn3D, {{5, 1000, -3000, 7}}},
        {"scatter", kTypeScatter, {{1, 2, 3, 1e6}, {5, 1000, -3000, 7}}},
    };
    for (const Case& c : cases) {
        auto chart = TitledChart(c.type, c.data);
        chart->current.yRangeSet = 1;
        chart->current.yMin = 0;
        chart->current.yMax = 10;
        chart->showValue = 1;
        Bitmap screen;
        const std::string name = std::string("far_") + c.name;
        Draw(*chart, screen, name.c_str());
        HMETAFILE metafile = RecordMetafile(*chart);
        ASSERT_NE(metafile, nullptr);
        const std::vector<std::string> outside =
            CoordinatesOutside(metafile, Rect{0, 0, kWidth, kHeight});
        EXPECT_TRUE(outside.empty()) << c.name << ": " << outside.size() << " records, first "
                                     << (outside.empty() ? "" : outside.front());
        DeleteMetaFile(metafile);
        const int differ = ReplayedDifference(*chart, screen, name);
        EXPECT_GE(differ, 0) << c.name;
        EXPECT_LE(differ, kReplayTolerance) << c.name;
    }
}

}  // namespace
}  // namespace kv::chart
