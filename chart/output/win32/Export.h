// Printing and export: one page on a printer, a placeable metafile file, a BMP file. Each points
// the chart's current destination at another surface for one drawing and puts it all back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win32/KvWindows.h"

namespace kv::chart {

class Chart;

// Writes the chart as a placeable metafile; errorCode 1 when the file cannot be created.
void ExportMetafile(Chart& chart, const char* path);
// Writes the chart as a BMP of the screen's depth; failures are not reported.
void ExportBitmap(Chart& chart, const char* path);

// A device-independent copy of a bitmap: the header block (40-byte header and colour table) and
// the pixel rows, bottom row first.
struct Dib {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> pixels;  // imageSize bytes (plus one spare, as the rows are read)
    std::uint32_t imageSize = 0;
    std::uint16_t bitsPerPixel = 0;
};
// None when the bitmap cannot be read or memory is short.
std::optional<Dib> BitmapToDib(HBITMAP bitmap, HDC dc);
// True only when every write succeeded. colours: 2 to the power of the header's bits per pixel.
bool WriteBmpFile(const char* path, const Dib& dib, std::uint32_t colours);

// The save dialog and the export it asks for (".bmp" or ".wmf"; any other name writes nothing).
void SaveChartAs(Chart& chart);

// The default printer ("windows" / "device" of the profile), or null. The caller deletes it.
HDC DefaultPrinterDC();
// Prints one page: the rectangle in millimetres (all 0: whole page) on printer, or on the
// default printer when printer is null (a given printer stays the caller's). No printer: nothing
// printed, nothing reported.
void PrintChart(Chart& chart, std::int16_t left, std::int16_t top, std::int16_t right,
                std::int16_t bottom, HDC printer = nullptr);
// The print-setup dialog owned by owner, then the page on the printer chosen.
void PrintWithDialog(Chart& chart, HWND owner);

}  // namespace kv::chart
