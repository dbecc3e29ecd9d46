// What the model needs from the destination code (chart/output): win32 defines these over
// windows, controls, metafiles and printers; posix defines native stand-ins. The model calls
// them; nothing here is called by the output layer.
#pragma once

#include <cstdint>

#include "chart/model/Geometry.h"
#include "chart/model/Handles.h"

namespace kv::chart {

class Chart;

// Refresh's destination steps. Refresh itself (chart/model) does: when settingsChanged,
// DetachDestination; current = pending; settingsChanged = 0; AttachDestination. Then kind 4 sets
// errorCode 1, and every other kind goes to ShowAtDestination.

// Detach by current.targetKind: 0 destroys the chart window (then MarkChanged), 1 gives the control
// its picture and window procedure back (kind becomes 4, then MarkChanged), others nothing.
void DetachDestination(Chart& chart);
// Attach by current.targetKind: 0 creates the chart window, 1 subclasses the control, others
// nothing.
void AttachDestination(Chart& chart);
// Step 2 of Refresh for kinds 0 to 3: draw in the window or control, write the metafile file
// (errorCode 1 when it cannot be created), nothing for a printer.
void ShowAtDestination(Chart& chart);

// grPrint: prints one page. The four values are millimetres from the printable area's top-left
// corner; all 0 means the whole page. No printer: nothing printed, nothing reported.
void PrintChart(Chart& chart, std::int16_t left, std::int16_t top, std::int16_t right,
                std::int16_t bottom);

// A type change replaced a chart object: make the window that links to the chart (the chart
// window for kind 0, the subclassed control for kind 1, read from newChart.current) link to
// newChart instead.
void MoveChartLink(Chart& newChart);

// Screen rectangle of the chart's own window (MarkChanged); false when there is none.
bool WindowScreenRect(Handle window, Rect& rect);

// The platform's text-metrics service: realises the font on the screen and reads back its cell
// height, weight, flags and face (at most 80 characters). False when it cannot.
bool QueryFontMetrics(const FontDescription& font, FontMetrics& metrics);

// Releases a platform menu that BuildMenu made from a MenuNode (0 is ignored).
void ReleaseMenuHandle(Handle menu);

}  // namespace kv::chart
