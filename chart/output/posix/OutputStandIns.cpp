// Native stand-ins for the destination layer: there are no windows, controls, metafiles or
// printers here, so attaching does nothing, showing draws on a counting canvas (which runs the
// renderers under the sanitizers without keeping millions of recorded calls), a metafile
// destination reports that nothing was written, and printing prints nothing, as it does with no
// printer installed. There is no user profile either: numbers are written with a point, as the C
// locale does.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/render/RecordingCanvas.h"

namespace kv::chart {

namespace {

// The window and the control: drawn on a counting canvas of the default size.
class Drawn : public Destination {
public:
    void Show(Chart& chart) const override {
        CountingCanvas canvas(kDefaultDrawingRect,
                              static_cast<SurfaceKind>(chart.current.targetKind));
        chart.Draw(canvas, '.');
    }
};

class Window : public Drawn {
public:
    void Detach(Chart& chart) const override {
        chart.current.target = 0;
        chart.MarkChanged();
    }
};

class Control : public Drawn {
public:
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
    const Destination& DestinationOf(std::int32_t kind) const override {
        static const Window window;
        static const Control control;
        static const File file;
        static const Destination nothing;  // a printer, or no destination
        static const Destination* const kinds[] = {&window, &control, &file, &nothing};
        return kind >= kTargetWindow && kind <= kTargetPrinter ? *kinds[kind] : nothing;
    }
    void Print(Chart&, std::int16_t, std::int16_t, std::int16_t, std::int16_t) const override {}
    bool WindowScreenRect(Handle, Rect&) const override { return false; }
    bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics) const override {
        // The same deterministic metrics the recording canvas measures with.
        RecordingCanvas canvas(Rect{});
        canvas.SetFont(font);
        metrics = canvas.CurrentFontMetrics();
        return true;
    }
    void ReleaseMenu(Handle) const override {}
};

}  // namespace

const Output& ChartOutput() {
    static const StandIns output;
    return output;
}

}  // namespace kv::chart
