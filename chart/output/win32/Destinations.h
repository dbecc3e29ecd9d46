// The win32 destinations of a chart: its own window, a host control, and the drawing on a device
// context that every destination (and printing and export) goes through.
#pragma once

#include "chart/model/Handles.h"
#include "chart/render/Canvas.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart {

class Chart;

inline constexpr char kChartWindowClass[] = "ZRT_Graphe";

// Registers "ZRT_Graphe" for the instance unless it is known there already.
bool RegisterChartWindowClass(HINSTANCE instance);
// Creates the chart window owned by owner (showing re-creates it when it is gone) and links it.
// On failure current.target becomes 0, so nothing is ever drawn on the owner or the screen.
void AttachWindow(Chart& chart, HWND owner);
// Saves the control's picture and window procedure and subclasses it. Always 1.
int AttachControl(Chart& chart);
// The control's picture kept aside while a chart shows in it: the screen-sized area at (0, 0) of
// its context, copied by `copy` into a new bitmap (0 when that fails). `copy` is BitBlt's shape,
// so that a test can make the copy fail.
using PictureCopy = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, DWORD);
Handle SavePicture(HDC target, PictureCopy copy = BitBlt);

// The rectangle a drawing may use at the chart's present destination (one unit inside it); the
// default rectangle where the destination gives none (no destination, a file or printer without
// a rectangle, a chart window that is gone).
Rect DrawingRectOf(const Chart& chart);
// What the device shows where the chart is drawn, when the drawing starts: a picture of its own
// the chart lands on, or white everywhere the device lets a drawing reach, just erased by the
// caller (the BMP export, the chart window's erased background). A smooth drawing must read a
// kept picture from the device first; on white it need not.
enum class Backdrop { Kept, White };

// Draws the whole chart on dc inside rect, as destination kind `kind`, with the decimal
// separator of the user's settings as they stand now.
void DrawOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind,
                  Backdrop backdrop = Backdrop::Kept);
// Draws through cairo on the device context; false (nothing drawn) where it cannot.
bool DrawSmoothOnDevice(Chart& chart, HDC dc, const Rect& rect, SurfaceKind kind, char separator,
                        Backdrop backdrop);

}  // namespace kv::chart

extern "C" {
// Window procedure of the class "ZRT_Graphe"; exported as _WndProc@16.
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Procedure installed on a control while it shows a chart; exported as _NewKVWndProcWhenkUse@16.
LRESULT CALLBACK NewKVWndProcWhenkUse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}
