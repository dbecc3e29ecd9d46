// The chart's destinations on Windows (its own window, a host control, a metafile file, a
// printer) and the other services the model asks of the destination layer.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/WholeFile.h"
#ifdef KV_HAS_CAIRO
#include "chart/output/cairo/SmoothFiles.h"
#endif
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "chart/output/win32/FontService.h"
#include "chart/output/win32/PopupMenu.h"

namespace kv::chart {

void DetachControl(Chart& chart);

namespace {

HWND WindowOf(Handle handle) {
    return reinterpret_cast<HWND>(handle);
}

void MoveLinkOf(HWND linked, Chart& newChart) {
    if (linked != nullptr && IsWindow(linked) && ChartOfWindow(linked) != nullptr)
        SetChartLink(linked, &newChart);
}

// The chart's own window, when current.target is one (not the owner it was created for).
HWND OwnWindow(const Chart& chart) {
    HWND window = WindowOf(chart.current.target);
    return window != nullptr && IsWindow(window) && ChartOfWindow(window) == &chart ? window
                                                                                    : nullptr;
}

class WindowDestination : public Destination {
public:
    void Detach(Chart& chart) const override {
        // Destroying the window clears current.target and the link (WM_DESTROY).
        if (HWND window = OwnWindow(chart)) DestroyWindow(window);
        chart.current.target = 0;
        chart.MarkChanged();
    }
    void Attach(Chart& chart) const override {
        AttachWindow(chart, WindowOf(chart.current.target));
    }
    void Show(Chart& chart) const override {
        // After the user or the owner closed the window, the chart opens a new one, as at attach,
        // rather than drawing anywhere else.
        HWND window = OwnWindow(chart);
        if (window == nullptr) {
            AttachWindow(chart, WindowOf(chart.pending.target));
            window = OwnWindow(chart);
        }
        if (window == nullptr) return;
        // The window paints the chart on an erased background, so data changed since the last
        // drawing leaves nothing behind.
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
    void MoveLink(Chart& newChart) const override {
        MoveLinkOf(WindowOf(newChart.current.target), newChart);
    }
    Rect DrawingRect(const Chart& chart) const override {
        RECT client{};
        HWND window = WindowOf(chart.current.target);
        if (window != nullptr && IsWindow(window) && GetClientRect(window, &client))
            return Rect{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
        return kDefaultDrawingRect;
    }
};

class ControlDestination : public Destination {
public:
    void Detach(Chart& chart) const override { DetachControl(chart); }
    void Attach(Chart& chart) const override { AttachControl(chart); }
    void Show(Chart& chart) const override {
        HDC target = reinterpret_cast<HDC>(chart.current.target);
        DrawOnDevice(chart, target, DrawingRect(chart), SurfaceKind::Control);
        HWND control = WindowOf(chart.current.targetControl);
        if (control != nullptr && IsWindow(control)) InvalidateRect(control, nullptr, TRUE);
    }
    void MoveLink(Chart& newChart) const override {
        MoveLinkOf(WindowOf(newChart.current.targetControl), newChart);
    }
    // The bitmap selected into the control's device context gives the drawing's size; a context
    // without one (or no context) gives an empty rectangle and nothing is drawn.
    Rect DrawingRect(const Chart& chart) const override {
        HDC dc = reinterpret_cast<HDC>(chart.current.target);
        BITMAP bitmap{};
        HGDIOBJ selected = dc != nullptr ? GetCurrentObject(dc, OBJ_BITMAP) : nullptr;
        if (selected == nullptr || GetObjectA(selected, sizeof bitmap, &bitmap) == 0) return Rect{};
        return Rect{1, 1, bitmap.bmWidth - 1, bitmap.bmHeight - 1};
    }
};

// A file or a printer: drawn in the chart's rectangle when it has one.
class PageDestination : public Destination {
public:
    Rect DrawingRect(const Chart& chart) const override {
        const Rect& r = chart.current.windowRect;
        const bool none = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
        return none ? kDefaultDrawingRect : r;
    }
};

class FileDestination : public PageDestination {
public:
    void Show(Chart& chart) const override {
        ExportMetafile(chart, chart.current.targetName.Text());
    }
};

class Win32Output : public Output {
public:
    const Destination& DestinationOf(std::int32_t kind) const override {
        static const WindowDestination window;
        static const ControlDestination control;
        static const FileDestination file;
        static const PageDestination printer;
        static const Destination nothing;
        static const Destination* const kinds[] = {&window, &control, &file, &printer};
        return kind >= kTargetWindow && kind <= kTargetPrinter ? *kinds[kind] : nothing;
    }
    void Print(Chart& chart, std::int16_t left, std::int16_t top, std::int16_t right,
               std::int16_t bottom) const override {
        PrintChart(chart, left, top, right, bottom);
    }
    bool WindowScreenRect(Handle window, Rect& rect) const override {
        RECT r{};
        if (!IsWindow(WindowOf(window)) || !GetWindowRect(WindowOf(window), &r)) return false;
        rect = Rect{r.left, r.top, r.right, r.bottom};
        return true;
    }
    bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics) const override {
        return ScreenFontMetrics(font, metrics);
    }
    void ReleaseMenu(Handle menu) const override { ReleaseMenuHandle(menu); }
    std::int32_t SaveToFile(Chart& chart, const std::string& path, ChartFileFormat format,
                            int scale) const override {
        if (format != ChartFileFormat::Bmp && format != ChartFileFormat::Wmf) {
#ifdef KV_HAS_CAIRO
            return WriteSmoothFile(chart, path, format, scale, DrawingRectOf(chart),
                                   ReadDecimalSeparatorSetting());
#else
            (void)scale;
            return kErrorNotAvailable;
#endif
        }
        // The same files as the popup menu's, written whole or not at all.
        const bool written = WriteWhole(path, [&](const std::string& temporary) {
            if (format == ChartFileFormat::Bmp) {
                ExportBitmap(chart, temporary.c_str());
                return true;
            }
            ExportMetafile(chart, temporary.c_str());
            const bool created = chart.errorCode != kErrorNoDestination;
            chart.errorCode = kErrorNone;
            return created;
        });
        return written ? kErrorNone : kErrorCannotWrite;
    }
};

}  // namespace

const Output& ChartOutput() {
    static const Win32Output output;
    return output;
}

}  // namespace kv::chart
