// Where every drawing of a chart on a device starts: the drawing rectangle of its destination,
// and the GDI canvas the renderers draw on.
#include "chart/model/Chart.h"
#include "chart/model/Output.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/GdiCanvas.h"

namespace kv::chart {

Rect DrawingRectOf(const Chart& chart) {
    return DestinationOf(chart).DrawingRect(chart);
}

void DrawOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind, Backdrop backdrop) {
    if (dc == nullptr || rect.IsEmpty()) return;
    // Every drawing (window, control, printer, BMP and WMF export) starts here: the user's
    // separator is read once for the whole picture, so its labels never mix two settings.
    const char separator = ReadDecimalSeparatorSetting();
    // Smooth drawing is for the screen and the bitmap export; a printer page and a metafile stay
    // GDI, since a metafile records GDI calls.
    const bool screen = kind == SurfaceKind::Window || kind == SurfaceKind::Control;
    if (chart.smooth != 0 && screen &&
        DrawSmoothOnDevice(chart, dc, rect, kind, separator, backdrop))
        return;
    GdiCanvas canvas(dc, rect, kind);
    chart.Draw(canvas, separator);
}

}  // namespace kv::chart
