// The native destination layer: there are no windows, controls, metafiles or printers here, so
// attaching does nothing, a metafile destination reports that nothing was written, and charts
// leave as PNG, SVG and PDF files (grSave). libKV553GRF.so answers that a window, a control or a
// printer is not available on this system; the tests' stand-ins draw the window and the control
// on a counting canvas instead (which runs the renderers under the sanitizers without keeping
// millions of recorded calls) and print nothing, as with no printer installed. There is no user
// profile either: numbers are written with a point, as the C locale does.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/posix/NativeOutput.h"
#include "chart/render/RecordingCanvas.h"
#ifdef KV_HAS_CAIRO
#include "chart/output/cairo/SmoothFiles.h"
#endif

namespace kv::chart {

namespace {

// The window and the control: drawn on a counting canvas of the default size by the tests'
// stand-ins, not available in the component.
class Drawn : public Destination {
public:
    explicit Drawn(bool draws) : draws_(draws) {}
    void Show(Chart& chart) const override {
        if (!draws_) {
            chart.errorCode = kErrorNotAvailable;
            return;
        }
        CountingCanvas canvas(kDefaultDrawingRect,
                              static_cast<SurfaceKind>(chart.current.targetKind));
        chart.Draw(canvas, '.');
    }

private:
    bool draws_;
};

class Window : public Drawn {
public:
    using Drawn::Drawn;
    void Detach(Chart& chart) const override {
        chart.current.target = 0;
        chart.MarkChanged();
    }
};

class Control : public Drawn {
public:
    using Drawn::Drawn;
    void Detach(Chart& chart) const override {
        DisplaySettings& current = chart.current;
        current.savedBackground = 0;
        current.savedWndProc = 0;
        current.targetControl = 0;
        current.targetKind = kTargetNone;
        chart.MarkChanged();
    }
};

class File : public Destination {
public:
    void Show(Chart& chart) const override {
        chart.errorCode = kErrorNoDestination;  // no metafile can be written here
    }
};

class StandIns : public Output {
public:
    explicit StandIns(bool drawsScreens)
        : drawsScreens_(drawsScreens), window_(drawsScreens), control_(drawsScreens) {}
    const Destination& DestinationOf(std::int32_t kind) const override {
        static const File file;
        static const Destination nothing;  // a printer, or no destination
        const Destination* const kinds[] = {&window_, &control_, &file, &nothing};
        return kind >= kTargetWindow && kind <= kTargetPrinter ? *kinds[kind] : nothing;
    }
    void Print(Chart& chart, std::int16_t, std::int16_t, std::int16_t,
               std::int16_t) const override {
        if (!drawsScreens_) chart.errorCode = kErrorNotAvailable;
    }
    bool WindowScreenRect(Handle, Rect&) const override { return false; }
    bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics) const override {
        // The same deterministic metrics the recording canvas measures with.
        RecordingCanvas canvas(Rect{});
        canvas.SetFont(font);
        metrics = canvas.CurrentFontMetrics();
        return true;
    }
    void ReleaseMenu(Handle) const override {}
    std::int32_t SaveToFile(Chart& chart, const std::string& path, ChartFileFormat format,
                            int scale) const override {
#ifdef KV_HAS_CAIRO
        if (format == ChartFileFormat::Png || format == ChartFileFormat::Svg ||
            format == ChartFileFormat::Pdf)
            return WriteSmoothFile(chart, path, format, scale,
                                   DestinationOf(chart.current.targetKind).DrawingRect(chart), '.');
#else
        (void)chart, (void)path, (void)format, (void)scale;
#endif
        return kErrorNotAvailable;  // BMP and WMF are drawn by GDI
    }

private:
    bool drawsScreens_;
    Window window_;
    Control control_;
};

}  // namespace

const Output& NativeOutput(bool drawsScreens) {
    static const StandIns drawing(true);
    static const StandIns component(false);
    return drawsScreens ? drawing : component;
}

// The tests', benchmarks' and tools' destination layer; libKV553GRF.so defines its own, which
// takes the place of this weak one.
[[gnu::weak]] const Output& ChartOutput() {
    return NativeOutput(true);
}

}  // namespace kv::chart
