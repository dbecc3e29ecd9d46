// A host control that shows a chart: its picture is saved when the chart attaches and put back
// when it detaches, and its window procedure is replaced meanwhile so that the popup menu works
// on it and its destruction detaches the chart.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/PopupMenu.h"
#include "platform/Boundary.h"
#include "platform/win32/Handles.h"

namespace kv::chart {

using platform::GdiObject;
using platform::OwnedDC;
using platform::SelectionGuard;

namespace {

HDC TargetDC(const Chart& chart) {
    return reinterpret_cast<HDC>(chart.current.target);
}

HWND ControlOf(const Chart& chart) {
    return reinterpret_cast<HWND>(chart.current.targetControl);
}

WNDPROC ProcOf(Handle proc) {
    return reinterpret_cast<WNDPROC>(proc);
}

void RestorePicture(HDC target, Handle savedHandle) {
    GdiObject<HBITMAP> saved(reinterpret_cast<HBITMAP>(savedHandle));
    if (!saved) return;
    const int w = GetDeviceCaps(target, HORZRES), h = GetDeviceCaps(target, VERTRES);
    OwnedDC memory(CreateCompatibleDC(target));
    SelectionGuard select(memory.get(), saved.get());
    if (select.ok()) BitBlt(target, 0, 0, w, h, memory.get(), 0, 0, SRCCOPY);
}

// The control's own procedure. When a chart attaches to a control that another chart already
// subclasses, the procedure found there is ours: the control's real one is the other chart's.
Handle OwnProcedureOf(HWND control) {
    const auto present = static_cast<Handle>(GetWindowLongPtrA(control, GWLP_WNDPROC));
    if (ProcOf(present) != NewKVWndProcWhenkUse) return present;
    Chart* other = ChartOfWindow(control);
    return other != nullptr ? other->current.savedWndProc : 0;
}

}  // namespace

Handle SavePicture(HDC target, PictureCopy copy) {
    const int w = GetDeviceCaps(target, HORZRES), h = GetDeviceCaps(target, VERTRES);
    GdiObject<HBITMAP> saved(w > 0 && h > 0 ? CreateCompatibleBitmap(target, w, h) : nullptr);
    if (!saved) return 0;
    {
        // Deselected before a failure lets the bitmap go: GDI does not delete a selected one.
        OwnedDC memory(CreateCompatibleDC(target));
        SelectionGuard select(memory.get(), saved.get());
        if (!select.ok() || !copy(memory.get(), 0, 0, w, h, target, 0, 0, SRCCOPY)) return 0;
    }
    return reinterpret_cast<Handle>(saved.release());
}

int AttachControl(Chart& chart) {
    DisplaySettings& current = chart.current;
    HDC target = TargetDC(chart);
    current.savedBackground = target != nullptr ? SavePicture(target) : 0;
    HWND control = ControlOf(chart);
    if (control == nullptr || !IsWindow(control)) {
        current.savedWndProc = 0;
        return 1;
    }
    current.savedWndProc = OwnProcedureOf(control);
    if (current.savedWndProc == 0) return 1;  // nothing to hand messages on to: leave it alone
    SetChartLink(control, &chart);
    if (ProcOf(static_cast<Handle>(GetWindowLongPtrA(control, GWLP_WNDPROC))) !=
        NewKVWndProcWhenkUse)
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NewKVWndProcWhenkUse));
    return 1;
}

// The control's picture and procedure come back; the procedure and the link only when the
// control still links to this chart (another chart attached since keeps its own).
void DetachControl(Chart& chart) {
    DisplaySettings& current = chart.current;
    HDC target = TargetDC(chart);
    if (target != nullptr) RestorePicture(target, current.savedBackground);
    current.savedBackground = 0;
    HWND control = ControlOf(chart);
    if (control != nullptr && IsWindow(control)) {
        InvalidateRect(control, nullptr, TRUE);
        if (ChartOfWindow(control) == &chart && current.savedWndProc != 0)
            SetWindowLongPtrA(control, GWLP_WNDPROC, static_cast<LONG_PTR>(current.savedWndProc));
        RemoveChartLink(control, &chart);
    }
    current.targetControl = 0;
    current.targetKind = kTargetNone;
    chart.MarkChanged();
}

}  // namespace kv::chart

namespace {

using kv::chart::Chart;

LRESULT HandleControlMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Chart* chart = kv::chart::ChartOfWindow(window);
    if (chart == nullptr || chart->current.savedWndProc == 0)
        return DefWindowProcA(window, message, wParam, lParam);
    const LRESULT result = CallWindowProcA(reinterpret_cast<WNDPROC>(chart->current.savedWndProc),
                                           window, message, wParam, lParam);
    // The control's own procedure may have destroyed the chart's link meanwhile.
    chart = kv::chart::ChartOfWindow(window);
    if (chart == nullptr) return result;
    switch (message) {
        case WM_DESTROY:
            kv::chart::DetachDestination(*chart);
            return result;
        case WM_COMMAND:
            kv::chart::HandleMenuCommand(window, wParam);
            return 0;
        case WM_RBUTTONDOWN:
            if (chart->menuEnabled != 0)
                kv::chart::ShowPopupMenu(*chart, window, static_cast<short>(LOWORD(lParam)),
                                         static_cast<short>(HIWORD(lParam)));
            return 0;
        default:
            return result;
    }
}

}  // namespace

extern "C" LRESULT CALLBACK NewKVWndProcWhenkUse(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    return kv::platform::GuardBoundary<LRESULT>(
        0, [&] { return HandleControlMessage(window, message, wParam, lParam); });
}
