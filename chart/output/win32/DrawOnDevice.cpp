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

void DrawOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind) {
    if (dc == nullptr || rect.IsEmpty()) return;
    GdiCanvas canvas(dc, rect, kind);
    // Every drawing (window, control, printer, BMP and WMF export) starts here: the user's
    // separator is read once for the whole picture, so its labels never mix two settings.
    chart.Draw(canvas, ReadDecimalSeparatorSetting());
}

}  // namespace kv::chart
