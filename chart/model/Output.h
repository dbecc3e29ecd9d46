// What the model needs from the destination layer (chart/output), as one interface: win32
// implements it over windows, controls, metafiles and printers; posix with native stand-ins. The
// model calls it; nothing here is called by the output layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "chart/model/Geometry.h"
#include "chart/model/Handles.h"

namespace kv::chart {

class Chart;

// The files grSave writes, named by their extension.
enum class ChartFileFormat { Bmp, Wmf, Png, Svg, Pdf, Unknown };
ChartFileFormat FileFormatOf(std::string_view path);

// The drawing rectangle where a destination gives none: the default 640 x 480 area, one unit in.
inline constexpr Rect kDefaultDrawingRect{1, 1, 638, 478};

// One kind of destination (current.targetKind). Refresh itself (chart/model) does: when
// settingsChanged, Detach; current = pending; settingsChanged = 0; Attach. Then kind 4 sets
// errorCode 1, and every other kind is shown. A destination does nothing that it does not
// override, and gives the default drawing rectangle.
class Destination {
public:
    virtual ~Destination() = default;
    // Leaves the destination: the chart window is destroyed, a control gets its picture and
    // window procedure back (kind becomes 4); then MarkChanged.
    virtual void Detach(Chart&) const {}
    // Creates the chart window, or subclasses the control.
    virtual void Attach(Chart&) const {}
    // Step 2 of Refresh: draws in the window or control, writes the metafile file (errorCode 1
    // when it cannot be created); nothing for a printer.
    virtual void Show(Chart&) const {}
    // A type change replaced the chart object: the window that links to the chart (the chart
    // window, or the subclassed control) links to newChart instead.
    virtual void MoveLink(Chart&) const {}
    // The rectangle a drawing may use here (one unit inside the destination).
    virtual Rect DrawingRect(const Chart&) const { return kDefaultDrawingRect; }
};

class Output {
public:
    virtual ~Output() = default;
    // The destination of a kind; any number that names none gives the one that does nothing.
    virtual const Destination& DestinationOf(std::int32_t kind) const = 0;
    // grPrint: prints one page. The four values are millimetres from the printable area's
    // top-left corner; all 0 means the whole page. No printer: nothing printed, nothing reported.
    virtual void Print(Chart& chart, std::int16_t left, std::int16_t top, std::int16_t right,
                       std::int16_t bottom) const = 0;
    // Screen rectangle of the chart's own window (MarkChanged); false when there is none.
    virtual bool WindowScreenRect(Handle window, Rect& rect) const = 0;
    // The platform's text-metrics service: realises the font on the screen and reads back its
    // cell height, weight, flags and face (at most 80 characters). False when it cannot.
    virtual bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics) const = 0;
    // Releases a platform menu that BuildMenu made from a MenuNode (0 is ignored).
    virtual void ReleaseMenu(Handle menu) const = 0;
    // grSave: writes the chart as it is drawn at its present destination into a file of that
    // format, a PNG at `scale` times its pixel size. Answers the chart error to report (0 when
    // written); a file that cannot be written is not left half written.
    virtual std::int32_t SaveToFile(Chart& chart, const std::string& path, ChartFileFormat format,
                                    int scale) const = 0;
};

// The destination layer of this build (chart/output defines it).
const Output& ChartOutput();

// The chart's present destination, by current.targetKind.
const Destination& DestinationOf(const Chart& chart);
// Leaves the present destination (Refresh, grClearPict, deleting a chart).
void DetachDestination(Chart& chart);

}  // namespace kv::chart
