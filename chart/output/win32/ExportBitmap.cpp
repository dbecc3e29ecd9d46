// The BMP export: the chart is drawn into an off-screen bitmap of the screen's depth, converted to
// a device-independent form and written with its file header.
#include <algorithm>
#include <new>

#include "chart/model/Chart.h"
#include "chart/output/win32/DestinationSwap.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "platform/BmpFormat.h"
#include "platform/File.h"
#include "platform/win32/Handles.h"

namespace kv::chart {

using platform::BmpFileHeaderBytes;
using platform::ComputeDibLayout;
using platform::DibLayout;
using platform::GdiObject;
using platform::kBitmapInfoHeaderSize;
using platform::kStandard16Colours;
using platform::MakeBmpFileHeader;
using platform::OwnedDC;
using platform::SelectionGuard;
using platform::WindowDC;
using platform::WriteInfoHeader;

namespace {

// Entries are four bytes in the order a BMP expects: blue, green, red, zero. Entry 3 therefore
// starts at byte 12, and table needs room for 4 * tableEntries bytes. A count other than 256, 16
// or 2 writes nothing, which leaves the zeros AllocateDib put there.
void WriteColourTable(const DibLayout& layout, HDC dc, std::uint8_t* table) {
    auto put = [&](std::uint32_t i, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        table[4 * i] = blue;
        table[4 * i + 1] = green;
        table[4 * i + 2] = red;
        table[4 * i + 3] = 0;
    };
    if (layout.tableEntries == 256) {
        // A 256-colour device has no fixed colours, so dc is asked what each palette index shows
        // at present.
        for (std::uint32_t i = 0; i < 256; ++i) {
            const COLORREF c = GetNearestColor(dc, PALETTEINDEX(i));
            put(i, GetRValue(c), GetGValue(c), GetBValue(c));
        }
    } else if (layout.tableEntries == 16) {
        for (std::uint32_t i = 0; i < 16; ++i)
            put(i, kStandard16Colours[i].red, kStandard16Colours[i].green,
                kStandard16Colours[i].blue);
    } else if (layout.tableEntries == 2) {
        put(0, 0, 0, 0);
        put(1, 255, 255, 255);
    }
}

// Running out of memory becomes an empty result here, so a large chart ends the export instead of
// throwing through it.
std::optional<Dib> AllocateDib(const DibLayout& layout) {
    try {
        Dib dib;
        dib.header.assign(layout.headerBlockSize(), 0);
        // The spare byte is not counted in imageSize, so WriteBmpFile, which goes by imageSize,
        // never writes it.
        dib.pixels.assign(std::size_t{layout.imageSize} + 1, 0);
        dib.imageSize = layout.imageSize;
        dib.bitsPerPixel = layout.bitsPerPixel;
        return dib;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace

// The bitmap must not be selected into a device context during the call, as GetDIBits requires; dc
// supplies the palette colours.
std::optional<Dib> BitmapToDib(HBITMAP bitmap, HDC dc) {
    BITMAP description{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof description, &description) == 0)
        return std::nullopt;
    DibLayout layout;
    if (!ComputeDibLayout(description.bmWidth, description.bmHeight, description.bmPlanes,
                          description.bmBitsPixel, layout))
        return std::nullopt;
    std::optional<Dib> dib = AllocateDib(layout);
    if (!dib) return std::nullopt;
    // The header has to be complete before GetDIBits runs, because that call reads the wanted size
    // and depth from it.
    WriteInfoHeader(layout, dib->header.data());
    WriteColourTable(layout, dc, dib->header.data() + kBitmapInfoHeaderSize);
    // GetDIBits fills the rows and may rewrite the colour table with the bitmap's real colours.
    auto* info = reinterpret_cast<BITMAPINFO*>(dib->header.data());
    if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(layout.height), dib->pixels.data(), info,
                  DIB_RGB_COLORS) == 0)
        return std::nullopt;
    return dib;
}

bool WriteBmpFile(const char* path, const Dib& dib, std::uint32_t colours) {
    platform::File file;
    if (file.Open(path, platform::OpenSpec::Rewrite()) != platform::kFileOk) return false;
    const BmpFileHeaderBytes fileHeader = MakeBmpFileHeader(colours, dib.imageSize);
    bool ok = file.WriteAll(fileHeader.data(), fileHeader.size()) == platform::kFileOk;
    // The write stands before "&& ok" so that it is tried even after an earlier failure; ok still
    // remembers that failure.
    ok = file.WriteAll(dib.header.data(), static_cast<std::uint32_t>(dib.header.size())) ==
             platform::kFileOk &&
         ok;
    constexpr std::uint32_t kPiece = 4096;
    // The rows go out in pieces, the last one cut to what is left: 10000 bytes are written as
    // 4096, 4096 and 1808.
    for (std::uint32_t done = 0; done < dib.imageSize; done += kPiece) {
        ok = file.WriteAll(dib.pixels.data() + done, std::min(kPiece, dib.imageSize - done)) ==
                 platform::kFileOk &&
             ok;
    }
    // Close comes first in the condition, so the file is closed whatever happened before, and a
    // failing close also counts as failure.
    return file.Close() == platform::kFileOk && ok;
}

void ExportBitmap(Chart& chart, const char* path) {
    // The bitmap takes its size from the chart's present destination, so this must be read before
    // the swap below.
    const Rect drawing = DrawingRectOf(chart);
    const int width = drawing.right - drawing.left, height = drawing.bottom - drawing.top;
    if (width <= 0 || height <= 0) return;
    WindowDC screen(nullptr);
    // Made compatible with the screen and not with the memory context, whose initial one-pixel
    // bitmap is monochrome and would give a black and white picture.
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    OwnedDC memory(CreateCompatibleDC(screen.get()));
    if (!bitmap || memory.get() == nullptr) return;
    {
        SelectionGuard select(memory.get(), bitmap.get());
        if (!select.ok()) return;
        // Backdrop::White below promises an erased surface, so the whitening must come before the
        // drawing.
        PatBlt(memory.get(), 0, 0, width, height, WHITENESS);
        // While the swap lives, DrawingRectOf answers for the memory context, which is why the
        // rectangle is asked for again. The Control kind also lets DrawOnDevice draw smoothly when
        // the chart wants it.
        DestinationSwap swap(chart, reinterpret_cast<Handle>(memory.get()), kTargetControl);
        DrawOnDevice(chart, memory.get(), DrawingRectOf(chart), SurfaceKind::Control,
                     Backdrop::White);
    }
    // The bitmap is read once it is no longer selected into the memory context.
    std::optional<Dib> dib = BitmapToDib(bitmap.get(), memory.get());
    // The shift turns a depth into a number of colours: 8 bits give 256, 24 give 16777216. The cap
    // at 31 is needed because shifting a 32-bit value by 32 is undefined.
    if (dib)
        WriteBmpFile(path, *dib,
                     std::uint32_t{1} << std::min<std::uint16_t>(dib->bitsPerPixel, 31));
}

}  // namespace kv::chart
