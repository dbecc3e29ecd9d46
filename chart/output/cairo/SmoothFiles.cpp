#include "chart/output/cairo/SmoothFiles.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>

#include "chart/model/Chart.h"
#include "chart/output/WholeFile.h"
#include "chart/output/cairo/CairoCanvas.h"
#include "chart/output/cairo/SvgCanvas.h"

namespace kv::chart {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Draws on a fresh white page of the surface; false when cairo could not.
bool DrawOn(cairo_surface_t* surface, Chart& chart, const Rect& inner, double scale,
            char separator) {
    Context cr(cairo_create(surface));
    cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), scale, scale);
    {
        CairoCanvas canvas(cr.get(), inner, SurfaceKind::Control);
        chart.Draw(canvas, separator);
    }
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

// The largest PNG side: a picture of a chart window stretched over many screens still fits, and
// its pixels (256 MB at most) are not a risk to the host's process.
constexpr int kMaxPngSide = 8192;

bool RenderPng(Chart& chart, int width, int height, int scale, const Rect& inner, char separator,
               std::string& bytes) {
    if (width > kMaxPngSide / scale || height > kMaxPngSide / scale) return false;
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * scale, height * scale));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    if (!DrawOn(surface.get(), chart, inner, scale, separator)) return false;
    return cairo_surface_write_to_png_stream(surface.get(), Append, &bytes) == CAIRO_STATUS_SUCCESS;
}

bool RenderPdf(Chart& chart, int width, int height, const Rect& inner, char separator,
               std::string& bytes) {
    // One device unit is one point: the page has the picture's size at 72 units per inch.
    Surface surface(cairo_pdf_surface_create_for_stream(Append, &bytes, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    if (!DrawOn(surface.get(), chart, inner, 1.0, separator)) return false;
    cairo_surface_finish(surface.get());
    return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool RenderSmooth(Chart& chart, ChartFileFormat format, int scale, const Rect& area, char separator,
                  std::string& bytes) {
    // The picture is the drawing rectangle's size, drawn one unit inside it, as a BMP export is.
    const int width = area.Width() > 2 ? area.Width() : 3;
    const int height = area.Height() > 2 ? area.Height() : 3;
    const Rect inner{1, 1, width - 1, height - 1};
    if (format == ChartFileFormat::Png) {
        return RenderPng(chart, width, height, scale, inner, separator, bytes);
    }
    if (format == ChartFileFormat::Pdf) {
        return RenderPdf(chart, width, height, inner, separator, bytes);
    }
    if (format != ChartFileFormat::Svg) return false;
    SvgCanvas canvas(inner, width, height);
    chart.Draw(canvas, separator);
    bytes = canvas.Finish();
    return true;
}

std::int32_t WriteSmoothFile(Chart& chart, const std::string& path, ChartFileFormat format,
                             int scale, const Rect& area, char separator) {
    std::string bytes;
    const bool rendered = RenderSmooth(chart, format, scale, area, separator, bytes);
    const std::int32_t drawingError = chart.errorCode;
    chart.errorCode = kErrorNone;
    if (!rendered || !WriteWholeBytes(path, bytes)) return kErrorCannotWrite;
    return drawingError;
}

}  // namespace kv::chart
