// Redraws of a 10-series x 100-category line chart and of a 1,000-point scatter chart into a
// 640 x 480 memory bitmap (goal: at most 2 ms each), beside their peers: the same drawing
// recorded without GDI, the same drawing on a canvas that draws nothing (the engine's own
// share) and bare GDI polylines of the same points (what
// any drawing of them costs). Then the decimal separator: read from the profile per label, or
// once per drawing.
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "KvWindows.h"
#include "chart/model/Chart.h"
#include "chart/output/win32/GdiCanvas.h"
#include "chart/render/Format.h"
#include "chart/render/RecordingCanvas.h"

using namespace kv::chart;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Rect kArea{1, 1, kWidth - 1, kHeight - 1};

double Milliseconds(int rounds, const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    work();  // warm up: fonts, caches
    QueryPerformanceCounter(&start);
    for (int i = 0; i < rounds; ++i) work();
    GdiFlush();
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart /
           rounds;
}

std::unique_ptr<Chart> LineChart10x100() {
    auto chart = MakeChart(kTypeCurve);
    for (int s = 1; s <= 10; ++s) {
        for (int k = 1; k <= 100; ++k) chart->SetValue(s, k, 50 + 40 * std::sin(k * 0.1 + s));
    }
    chart->current.titlePosition = kTitleTop;
    chart->current.title.Assign("Ten series");
    chart->current.legendPosition = kLegendRight;
    return chart;
}

std::unique_ptr<Chart> Scatter1000() {
    auto chart = MakeChart(kTypeScatter);
    for (int j = 1; j <= 1000; ++j) {
        chart->SetValue(1, j, j * 0.01);
        chart->SetValue(2, j, 20 + 15 * std::cos(j * 0.05));
    }
    return chart;
}

// A canvas that draws nothing: what layout, scaling and the renderers cost on their own.
class NullCanvas : public RecordingCanvas {
public:
    NullCanvas() : RecordingCanvas(kArea) {}
    void MoveTo(Point) override {}
    void LineTo(Point) override {}
    void Polyline(const Point*, int) override {}
    void Rectangle(const Rect&) override {}
    void Polygon(const Point*, int) override {}
    void Ellipse(const Rect&) override {}
    void Pie(const Rect&, Point, Point) override {}
    void Arc(const Rect&, Point, Point) override {}
    void DrawTextAt(Point, std::string_view, const Rect&) override {}
    void ClipTo(const Rect&) override {}
    void Unclip() override {}
};

// The points of every series as the chart places them, for the bare-GDI peer.
std::vector<std::vector<POINT>> PolylinesOf(Chart& chart, int series, int points) {
    std::vector<std::vector<POINT>> lines(static_cast<std::size_t>(series));
    for (int s = 0; s < series; ++s) {
        for (int k = 0; k < points; ++k) {
            lines[s].push_back(POINT{40 + k * 540 / points,
                                     static_cast<LONG>(440 - 4 * chart.GetValue(s + 1, k + 1))});
        }
    }
    return lines;
}

void Compare(const char* name, Chart& chart, int series, int points, HDC dc, int rounds) {
    const double gdi = Milliseconds(rounds, [&] {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        GdiCanvas canvas(dc, kArea, SurfaceKind::Control);
        chart.Draw(canvas);
    });
    const double recorded = Milliseconds(rounds, [&] {
        RecordingCanvas canvas(kArea);
        chart.Draw(canvas);
    });
    const double engine = Milliseconds(rounds, [&] {
        NullCanvas canvas;
        chart.Draw(canvas);
    });
    const auto lines = PolylinesOf(chart, series, points);
    const double bare = Milliseconds(rounds, [&] {
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        for (const auto& line : lines) Polyline(dc, line.data(), static_cast<int>(line.size()));
    });
    // What one marker per point alone costs as bare GDI.
    const double markers = Milliseconds(rounds, [&] {
        for (const auto& line : lines) {
            for (const POINT& p : line) Rectangle(dc, p.x - 1, p.y - 1, p.x + 2, p.y + 2);
        }
    });
    std::printf("%-22s bare Rectangle per point %6.3f ms\n", name, markers);
    std::printf(
        "%-22s GdiCanvas %6.3f ms | RecordingCanvas %6.3f ms | no drawing %6.3f ms | "
        "bare Polyline %6.3f ms\n",
        name, gdi, recorded, engine, bare);
}

void CompareSeparator(int rounds) {
    const double perLabel = Milliseconds(rounds, [] {
        for (int i = 0; i < 100; ++i) FormatValue(i * 0.5);
    });
    const double perDrawing = Milliseconds(rounds, [] {
        DecimalSeparatorScope drawing;
        for (int i = 0; i < 100; ++i) FormatValue(i * 0.5);
    });
    std::printf("%-22s read per label %7.3f ms | read once per drawing %7.3f ms\n",
                "100 labels, separator", perLabel, perDrawing);
}

}  // namespace

int main() {
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(dc, bitmap);

    auto line = LineChart10x100();
    auto scatter = Scatter1000();
    Compare("line 10 x 100", *line, 10, 100, dc, 200);
    Compare("scatter 1,000 points", *scatter, 1, 1000, dc, 200);
    CompareSeparator(200);

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
