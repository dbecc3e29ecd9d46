// Native stand-ins for the destination layer: there are no windows, controls, metafiles or
// printers here, so attaching does nothing, showing draws on a recording canvas (which runs the
// renderers under the sanitizers), a metafile destination reports that nothing was written, and
// printing prints nothing, as it does with no printer installed.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/DecimalSetting.h"
#include "chart/render/RecordingCanvas.h"

namespace kv::chart {

void DetachDestination(Chart& chart) {
    DisplaySettings& current = chart.current;
    if (current.targetKind == kTargetWindow) {
        current.target = 0;
        chart.MarkChanged();
    } else if (current.targetKind == kTargetControl) {
        current.savedBackground = 0;
        current.savedWndProc = 0;
        current.targetControl = 0;
        current.targetKind = kTargetNone;
        chart.MarkChanged();
    }
}

void AttachDestination(Chart&) {}

void ShowAtDestination(Chart& chart) {
    const std::int32_t kind = chart.current.targetKind;
    if (kind == kTargetWindow || kind == kTargetControl) {
        RecordingCanvas canvas(Rect{1, 1, 638, 478}, static_cast<SurfaceKind>(kind));
        chart.Draw(canvas, ReadDecimalSeparatorSetting());
    } else if (kind == kTargetFile) {
        chart.errorCode = kErrorNoDestination;  // no metafile can be written here
    }
}

void PrintChart(Chart&, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}

void MoveChartLink(Chart&) {}

bool WindowScreenRect(Handle, Rect&) {
    return false;
}

bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics) {
    // The same deterministic metrics the recording canvas measures with.
    RecordingCanvas canvas(Rect{});
    canvas.SetFont(font);
    metrics = canvas.CurrentFontMetrics();
    return true;
}

void ReleaseMenuHandle(Handle) {}

}  // namespace kv::chart
