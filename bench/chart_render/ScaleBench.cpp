// Every chart type at 100, 1,000, 10,000 and 65,000 categories x 3 series (pies: that many
// sectors), as GDI draws it under Wine. For each chart:
//   window   one repaint of the chart's own window (660 x 500), invalidated and painted at once
//   bmp      ExportBitmap into a file (the popup menu's BMP export)
//   wmf      ExportMetafile: its time and the file's size
//   engine   the same drawing on a canvas that draws nothing: layout, scaling, the renderers
//   calls    the canvas calls of that drawing (shapes and texts)
//   bare     bare GDI drawing the same shapes into the same window, one pen and one brush, no
//            engine in between: the floor any drawing of that many shapes pays
// Times are medians of a few runs. Each chart's pictures are kept for comparison between builds:
// <type>-<categories>-window.bmp (the window's client area as painted), -export.bmp (the BMP
// export) and -wmf.bmp (the metafile played back by GDI). Goals: every window repaint at 65,000 x 3
// within 50 ms, every metafile within 2 MB, small charts no slower than before. scale.sh runs this
// program of two builds (before and after a change) in one session and prints them side by side.
//
// Usage: chart_scale_bench [TYPE...]   (types: pie column curve pie3d column3d scatter)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/output/win32/Export.h"
#include "chart/output/win32/GdiCanvas.h"
#include "chart/render/RecordingCanvas.h"
#include "platform/win32/Dib.h"
#include "platform/win32/KvWindows.h"

using namespace kv::chart;

namespace {

constexpr int kSeries = 3;
const int kSizes[] = {100, 1000, 10000, 65000};

struct TypeName {
    std::int32_t type;
    const char* name;
};
const TypeName kTypes[] = {{kTypePie, "pie"},           {kTypeColumn, "column"},
                           {kTypeCurve, "curve"},       {kTypePie3D, "pie3d"},
                           {kTypeColumn3D, "column3d"}, {kTypeScatter, "scatter"}};

double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Median milliseconds of runs calls of work (after one call to warm up).
double Median(int runs, const std::function<void()>& work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t0 = Now();
        work();
        GdiFlush();
        times.push_back(Now() - t0);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

// A noisy wave, the same in every build: neighbouring values differ, as measurements do.
double Value(int series, int k) {
    std::uint32_t h =
        static_cast<std::uint32_t>(k) * 2654435761u ^ static_cast<std::uint32_t>(series) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    const double noise = (h % 1000) / 1000.0;
    return 50 + 30 * std::sin(k * 0.0021 + series) + 15 * noise;
}

std::unique_ptr<Chart> MakeBig(std::int32_t type, int categories) {
    auto chart = MakeChart(type);
    chart->instance = reinterpret_cast<Handle>(GetModuleHandleA(nullptr));
    const bool pairs = type == kTypeScatter;
    for (int s = 1; s <= kSeries; ++s) {
        for (int k = 1; k <= categories; ++k) {
            if (pairs) {
                chart->SetValue(2 * s - 1, k, k * 0.01);
                chart->SetValue(2 * s, k, Value(s, k));
            } else {
                chart->SetValue(s, k, Value(s, k));
            }
        }
    }
    chart->current.titlePosition = kTitleTop;
    chart->current.title.Assign("Three series");
    return chart;
}

// A canvas that draws nothing, counting what it is asked to draw: the engine's own share.
class NullCanvas : public RecordingCanvas {
public:
    explicit NullCanvas(Rect area) : RecordingCanvas(area) {}
    void MoveTo(Point) override {}
    void LineTo(Point) override { ++calls; }
    void Polyline(const Point*, int) override { ++calls; }
    void Rectangle(const Rect&) override { ++calls; }
    void Polygon(const Point*, int) override { ++calls; }
    void Ellipse(const Rect&) override { ++calls; }
    void Pie(const Rect&, Point, Point) override { ++calls; }
    void Arc(const Rect&, Point, Point) override { ++calls; }
    void DrawTextAt(Point, std::string_view, const Rect&) override { ++calls; }
    void ClipTo(const Rect&) override {}
    void Unclip() override {}
    long calls = 0;
};

// The shapes of one drawing, replayed by bare GDI.
void Replay(HDC dc, const std::vector<CanvasOp>& ops) {
    std::vector<POINT> points;
    for (const CanvasOp& op : ops) {
        points.clear();
        for (Point p : op.points) points.push_back(POINT{p.x, p.y});
        const Rect& r = op.rect;
        switch (op.kind) {
            case CanvasOp::Kind::MoveTo:
                MoveToEx(dc, points[0].x, points[0].y, nullptr);
                break;
            case CanvasOp::Kind::LineTo:
                LineTo(dc, points[0].x, points[0].y);
                break;
            case CanvasOp::Kind::Rectangle:
                Rectangle(dc, r.left, r.top, r.right, r.bottom);
                break;
            case CanvasOp::Kind::Polygon:
                Polygon(dc, points.data(), static_cast<int>(points.size()));
                break;
            case CanvasOp::Kind::Ellipse:
                Ellipse(dc, r.left, r.top, r.right, r.bottom);
                break;
            case CanvasOp::Kind::Pie:
                Pie(dc, r.left, r.top, r.right, r.bottom, points[0].x, points[0].y, points[1].x,
                    points[1].y);
                break;
            case CanvasOp::Kind::Arc:
                Arc(dc, r.left, r.top, r.right, r.bottom, points[0].x, points[0].y, points[1].x,
                    points[1].y);
                break;
            default:
                break;
        }
    }
}

long FileSize(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) return -1;
    return static_cast<long>(data.nFileSizeLow);
}

// A 32-bit top-down DIB of width x height saved as a BMP file.
void SaveDib(const std::string& path, const std::uint32_t* bits, int width, int height) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    const DWORD bytes = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + bytes;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::fwrite(bits, 1, bytes, out);
    std::fclose(out);
}

// Copies of what GDI drew, width x height from the top-left corner of a source.
class Picture {
public:
    Picture(int width, int height) : width_(width), height_(height) {
        bitmap_ = kv::platform::NewDib32(width, height, &bits_);
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap_.get());
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Picture() {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    void Save(const std::string& path) const {
        GdiFlush();
        SaveDib(path, bits_, width_, height_);
    }

private:
    int width_, height_;
    std::uint32_t* bits_ = nullptr;
    kv::platform::GdiObject<HBITMAP> bitmap_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// The placeable metafile file played back by GDI.
void SaveReplayed(const char* wmf, const std::string& path, int width, int height) {
    FILE* in = std::fopen(wmf, "rb");
    if (in == nullptr) return;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    std::fclose(in);
    if (bytes.size() <= 22) return;
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), bytes.data() + 22);
    if (metafile == nullptr) return;
    Picture picture(width, height);
    PlayMetaFile(picture.dc(), metafile);
    DeleteMetaFile(metafile);
    picture.Save(path);
}

void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void Measure(const TypeName& type, int categories) {
    auto chart = MakeBig(type.type, categories);
    const int runs = categories >= 65000 ? 5 : 9;

    chart->pending = chart->current;
    chart->pending.targetKind = kTargetWindow;
    chart->pending.targetName.Assign("chart_scale_bench");
    chart->pending.windowRect = Rect{0, 0, 660, 500};
    chart->settingsChanged = 1;
    chart->Refresh();
    Pump();
    HWND window = reinterpret_cast<HWND>(chart->current.target);
    const double windowMs = Median(runs, [&] {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    const double bmpMs = Median(runs, [&] { ExportBitmap(*chart, "scale.bmp"); });
    const double wmfMs = Median(3, [&] { ExportMetafile(*chart, "scale.wmf"); });
    const long wmfBytes = FileSize("scale.wmf");

    RECT client{};
    GetClientRect(window, &client);
    const std::string name = std::string(type.name) + "-" + std::to_string(categories);
    {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Picture shot(client.right, client.bottom);
        HDC screen = GetDC(window);
        BitBlt(shot.dc(), 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
        ReleaseDC(window, screen);
        shot.Save(name + "-window.bmp");
    }
    ExportBitmap(*chart, (name + "-export.bmp").c_str());
    SaveReplayed("scale.wmf", name + "-wmf.bmp", client.right + 40, client.bottom + 40);
    const Rect area{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    long calls = 0;
    const double engineMs = Median(runs, [&] {
        NullCanvas canvas(area);
        chart->Draw(canvas, '.');
        calls = canvas.calls;
    });
    RecordingCanvas recording(area);
    chart->Draw(recording, '.');
    HDC dc = GetDC(window);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    const double bareMs = Median(runs, [&] { Replay(dc, recording.Ops()); });
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    Pump();

    std::printf(
        "%-8s %6d x %d  window %8.1f ms  bmp %8.1f ms  wmf %8.1f ms %9.1f KB  engine %7.1f "
        "ms  calls %7ld  bare GDI %7.1f ms\n",
        type.name, categories, kSeries, windowMs, bmpMs, wmfMs, wmfBytes / 1024.0, engineMs, calls,
        bareMs);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    for (const TypeName& type : kTypes) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], type.name) == 0;
        if (!wanted) continue;
        for (int categories : kSizes) Measure(type, categories);
    }
    return 0;
}
