// Refresh's destination steps and the other services the model asks of the destination layer.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"

namespace kv::chart {

void DetachControl(Chart& chart);

namespace {

HWND WindowOf(Handle handle) {
    return reinterpret_cast<HWND>(handle);
}

// The chart's own window, when current.target is one (not the owner it was created for).
HWND OwnWindow(const Chart& chart) {
    HWND window = WindowOf(chart.current.target);
    return window != nullptr && IsWindow(window) && ChartOfWindow(window) == &chart ? window
                                                                                    : nullptr;
}

void DetachWindow(Chart& chart) {
    // Destroying the window clears current.target and the link (WM_DESTROY).
    if (HWND window = OwnWindow(chart)) DestroyWindow(window);
    chart.current.target = 0;
    chart.MarkChanged();
}

void ShowInWindow(Chart& chart) {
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

void ShowInControl(Chart& chart) {
    HDC target = reinterpret_cast<HDC>(chart.current.target);
    DrawOnDevice(chart, target, DrawingRectOf(chart), SurfaceKind::Control);
    HWND control = WindowOf(chart.current.targetControl);
    if (control != nullptr && IsWindow(control)) InvalidateRect(control, nullptr, TRUE);
}

}  // namespace

void Detach(Chart& chart) {
    switch (chart.current.targetKind) {
        case kTargetWindow:
            DetachWindow(chart);
            break;
        case kTargetControl:
            DetachControl(chart);
            break;
        default:
            break;
    }
}

void DetachDestination(Chart& chart) {
    Detach(chart);
}

void AttachDestination(Chart& chart) {
    if (chart.current.targetKind == kTargetWindow)
        AttachWindow(chart, WindowOf(chart.current.target));
    else if (chart.current.targetKind == kTargetControl)
        AttachControl(chart);
}

void ShowAtDestination(Chart& chart) {
    switch (chart.current.targetKind) {
        case kTargetWindow:
            ShowInWindow(chart);
            break;
        case kTargetControl:
            ShowInControl(chart);
            break;
        case kTargetFile:
            Detach(chart);
            ExportMetafile(chart, chart.current.targetName.Text());
            break;
        default:
            break;
    }
}

void MoveChartLink(Chart& newChart) {
    const DisplaySettings& current = newChart.current;
    HWND linked = nullptr;
    if (current.targetKind == kTargetWindow) linked = WindowOf(current.target);
    if (current.targetKind == kTargetControl) linked = WindowOf(current.targetControl);
    if (linked != nullptr && IsWindow(linked) && ChartOfWindow(linked) != nullptr)
        SetChartLink(linked, &newChart);
}

bool WindowScreenRect(Handle window, Rect& rect) {
    RECT r{};
    if (!IsWindow(WindowOf(window)) || !GetWindowRect(WindowOf(window), &r)) return false;
    rect = Rect{r.left, r.top, r.right, r.bottom};
    return true;
}

}  // namespace kv::chart
