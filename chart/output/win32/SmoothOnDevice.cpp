// Smooth drawing on a device context: the window, the host control and the BMP export of a chart
// that asked for it (grSmooth) are drawn by cairo's Win32 surface into the same picture GDI would
// draw. Where this build has no cairo, the GDI drawing stays.
#include "chart/model/Chart.h"
#include "chart/output/win32/Destinations.h"

#ifdef KV_HAS_CAIRO
#include <cairo-win32.h>

#include "chart/output/cairo/CairoCanvas.h"
#endif

namespace kv::chart {

#ifdef KV_HAS_CAIRO

bool DrawSmoothOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind, char separator) {
    cairo_surface_t* surface = cairo_win32_surface_create(dc);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    {
        CairoCanvas canvas(cr, rect, kind);
        chart.Draw(canvas, separator);
    }
    cairo_destroy(cr);
    // Everything cairo kept aside reaches the device context before the caller uses it.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return true;
}

#else

bool DrawSmoothOnDevice(Chart&, HDC, const Rect&, SurfaceKind, char) {
    return false;
}

#endif

}  // namespace kv::chart
