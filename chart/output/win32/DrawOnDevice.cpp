// Where every drawing of a chart on a device starts: the drawing rectangle of each destination,
// and the GDI canvas the renderers draw on.
#include "chart/model/Chart.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/GdiCanvas.h"

namespace kv::chart {

namespace {

constexpr Rect kDefaultDrawingRect{1, 1, 638, 478};

Rect Inset(const RECT& r) {
    return Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

// The bitmap selected into a control's device context gives the drawing's size; a context
// without one (or no context) gives an empty rectangle and nothing is drawn.
Rect ControlRect(HDC dc) {
    BITMAP bitmap{};
    HGDIOBJ selected = dc != nullptr ? GetCurrentObject(dc, OBJ_BITMAP) : nullptr;
    if (selected == nullptr || GetObjectA(selected, sizeof bitmap, &bitmap) == 0) return Rect{};
    return Rect{1, 1, bitmap.bmWidth - 1, bitmap.bmHeight - 1};
}

bool IsZero(const Rect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

}  // namespace

Rect DrawingRectOf(const Chart& chart) {
    const DisplaySettings& current = chart.current;
    switch (current.targetKind) {
        case kTargetControl:
            return ControlRect(reinterpret_cast<HDC>(current.target));
        case kTargetFile:
        case kTargetPrinter:
            return IsZero(current.windowRect) ? kDefaultDrawingRect : current.windowRect;
        case kTargetWindow: {
            RECT client{};
            HWND window = reinterpret_cast<HWND>(current.target);
            if (window != nullptr && IsWindow(window) && GetClientRect(window, &client))
                return Inset(client);
            return kDefaultDrawingRect;
        }
        default:
            return kDefaultDrawingRect;
    }
}

void DrawOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind) {
    if (dc == nullptr || rect.IsEmpty()) return;
    GdiCanvas canvas(dc, rect, kind);
    // Every drawing (window, control, printer, BMP and WMF export) starts here: the user's
    // separator is read once for the whole picture, so its labels never mix two settings.
    chart.Draw(canvas, ReadDecimalSeparatorSetting());
}

}  // namespace kv::chart
