// Redraws of a 10-series x 100-category line chart and of a 1,000-point scatter chart into a
// 640 x 480 memory bitmap (goal: at most 2 ms each), beside their peers: the same drawing
// recorded without GDI, the same drawing on a canvas that draws nothing (the engine's own
// share), and the bare GDI calls any drawing of the same points needs (erase, one polyline per
// series, one marker per scatter point). Every redraw starts by erasing the bitmap, as a repaint
// does; the erase alone is shown too. Then the decimal separator: a hundred labels with the
// separator read once for the drawing, and what one read costs now that the profile is read again
// only after it changes.
//
// The workloads of one chart run in turns, batch by batch, so that they all meet the machine in
// the same state; each figure is the median of its batches.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/win32/GdiCanvas.h"
#include "chart/render/Format.h"
#include "chart/render/RecordingCanvas.h"
#include "platform/win32/Dib.h"
#include "platform/win32/KvWindows.h"

using namespace kv::chart;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
const Rect kArea{1, 1, kWidth - 1, kHeight - 1};

constexpr int kBatches = 21;

// Milliseconds per call of each workload: batches of rounds calls, the workloads taking turns;
// the median batch of each.
std::vector<double> Milliseconds(int rounds, const std::vector<std::function<void()>>& workloads) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    for (const auto& work : workloads) work();  // warm up: fonts, caches
    std::vector<std::vector<double>> batches(workloads.size());
    for (int b = 0; b < kBatches; ++b) {
        for (std::size_t w = 0; w < workloads.size(); ++w) {
            LARGE_INTEGER start, end;
            QueryPerformanceCounter(&start);
            for (int i = 0; i < rounds; ++i) workloads[w]();
            GdiFlush();
            QueryPerformanceCounter(&end);
            batches[w].push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                                 static_cast<double>(frequency.QuadPart) / rounds);
        }
    }
    std::vector<double> medians;
    for (auto& times : batches) {
        std::nth_element(times.begin(), times.begin() + kBatches / 2, times.end());
        medians.push_back(times[kBatches / 2]);
    }
    return medians;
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

// The chart's series polylines and markers, where the chart puts them, for the bare-GDI peer.
class SeriesCanvas : public NullCanvas {
public:
    void Polyline(const Point* points, int count) override {
        lines.emplace_back();
        for (int i = 0; i < count; ++i) lines.back().push_back(POINT{points[i].x, points[i].y});
    }
    void Rectangle(const Rect& r) override {
        markers.push_back(RECT{r.left, r.top, r.right, r.bottom});
    }
    std::vector<std::vector<POINT>> lines;
    std::vector<RECT> markers;
};

void Compare(const char* name, Chart& chart, HDC dc, int rounds) {
    SeriesCanvas series;
    chart.Draw(series, '.');
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    const auto erase = [dc] { PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS); };
    const std::vector<double> ms =
        Milliseconds(rounds, {[&] {
                                  erase();
                                  GdiCanvas canvas(dc, kArea, SurfaceKind::Control);
                                  chart.Draw(canvas, '.');
                              },
                              [&] {
                                  erase();
                                  HGDIOBJ oldPen = SelectObject(dc, pen);
                                  HGDIOBJ oldBrush = SelectObject(dc, brush);
                                  for (const auto& line : series.lines)
                                      Polyline(dc, line.data(), static_cast<int>(line.size()));
                                  for (const RECT& r : series.markers)
                                      Rectangle(dc, r.left, r.top, r.right, r.bottom);
                                  SelectObject(dc, oldPen);
                                  SelectObject(dc, oldBrush);
                              },
                              erase,
                              [&] {
                                  NullCanvas canvas;
                                  chart.Draw(canvas, '.');
                              },
                              [&] {
                                  RecordingCanvas canvas(kArea);
                                  chart.Draw(canvas, '.');
                              }});
    DeleteObject(pen);
    DeleteObject(brush);
    std::printf(
        "%-21s GdiCanvas %6.3f ms | bare GDI (%zu polylines, %zu markers) %6.3f ms | erase alone "
        "%6.3f ms | no drawing %6.3f ms | RecordingCanvas %6.3f ms\n",
        name, ms[0], series.lines.size(), series.markers.size(), ms[1], ms[2], ms[3], ms[4]);
}

void CompareSeparator(int rounds) {
    const std::vector<double> ms = Milliseconds(rounds, {[] {
                                                             const char separator =
                                                                 ReadDecimalSeparatorSetting();
                                                             for (int i = 0; i < 100; ++i)
                                                                 FormatValue(i * 0.5, separator);
                                                         },
                                                         [] { ReadDecimalSeparatorSetting(); }});
    std::printf("%-21s read once per drawing %6.3f ms | one read %6.4f ms\n",
                "100 labels, separator", ms[0], ms[1]);
}

}  // namespace

int main() {
    HDC dc = CreateCompatibleDC(nullptr);
    std::uint32_t* bits = nullptr;
    const kv::platform::GdiObject<HBITMAP> bitmap = kv::platform::NewDib32(kWidth, kHeight, &bits);
    HGDIOBJ previous = SelectObject(dc, bitmap.get());

    auto line = LineChart10x100();
    auto scatter = Scatter1000();
    Compare("line 10 x 100", *line, dc, 100);
    Compare("scatter 1,000 points", *scatter, dc, 100);
    CompareSeparator(100);

    SelectObject(dc, previous);
    DeleteDC(dc);
    return 0;
}
