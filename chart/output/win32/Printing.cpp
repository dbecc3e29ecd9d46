// One page on a printer: the chart's drawing rectangle is fitted into the page (or the rectangle
// asked for in millimetres), the fonts are scaled to the printer and the chart is drawn once.
#include <array>
#include <string>

#include "chart/model/Chart.h"
#include "chart/output/PrintLayout.h"
#include "chart/output/win32/DestinationSwap.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "chart/output/win32/FontService.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Shell.h"

namespace kv::chart {

using platform::OwnedDC;
using platform::PrintDialogBlocks;

namespace {

// Everything a print changes on the chart, put back on every path.
class PrintState {
public:
    // Copies the fields that PrintChart and ScaleFonts overwrite; it must be built before the
    // first of them changes.
    explicit PrintState(Chart& chart)
        : chart_(chart),
          rect_(chart.current.windowRect),
          unit_(chart.unit),
          fonts_{chart.titleFont, chart.axisTitleFont, chart.legendFont, chart.labelFont} {}
    PrintState(const PrintState&) = delete;
    PrintState& operator=(const PrintState&) = delete;
    ~PrintState() {
        chart_.current.windowRect = rect_;
        chart_.unit = unit_;
        chart_.titleFont = fonts_[0];
        chart_.axisTitleFont = fonts_[1];
        chart_.legendFont = fonts_[2];
        chart_.labelFont = fonts_[3];
    }

private:
    Chart& chart_;
    Rect rect_;
    double unit_;
    std::array<FontDescription, 4> fonts_;
};

// Page width and height in pixels, followed by the same two in millimetres.
PageMetrics MetricsOf(HDC printer) {
    return PageMetrics{GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES),
                       GetDeviceCaps(printer, HORZSIZE), GetDeviceCaps(printer, VERTSIZE)};
}

// Multiplies the fonts as they stand, so a second call within one print would scale them twice;
// PrintState brings the originals back.
void ScaleFonts(Chart& chart, double factor) {
    chart.titleFont = ScaledFont(chart.titleFont, factor);
    chart.axisTitleFont = ScaledFont(chart.axisTitleFont, factor);
    chart.legendFont = ScaledFont(chart.legendFont, factor);
    chart.labelFont = ScaledFont(chart.labelFont, factor);
}

// Expects PrintChart to have set chart.unit and windowRect for the page already: the unit serves
// as the font factor, the rectangle as the drawing area.
void PrintPage(Chart& chart, HDC printer) {
    // Kept in a local because doc holds only a pointer to its characters.
    const std::string title = chart.current.title.Text();
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = title.c_str();
    // No document was opened here, so there is nothing to end or abort.
    if (StartDocA(printer, &doc) <= 0) return;
    if (StartPage(printer) > 0) {
        ScaleFonts(chart, chart.unit);
        DrawOnDevice(chart, printer, chart.current.windowRect, SurfaceKind::Printer);
        EndPage(printer);
        EndDoc(printer);
    } else {
        // The document is open but has no page, so it is discarded rather than ended.
        AbortDoc(printer);
    }
}

}  // namespace

// Splits the profile entry "name,driver,port". For "Laser,winspool,Ne00:" the commas are at 5 and
// 14, so the driver is the 8 characters from 6 and the port starts at 15. The caller owns the
// context returned.
HDC DefaultPrinterDC() {
    char device[81] = {};
    // Without an entry the default ",,," comes back; its first field is empty, so the function
    // returns null below.
    GetProfileStringA("windows", "device", ",,,", device, sizeof device);
    const std::string entry = device;
    const std::size_t comma1 = entry.find(','), comma2 = entry.find(',', comma1 + 1);
    if (comma1 == std::string::npos || comma2 == std::string::npos) return nullptr;
    const std::string name = entry.substr(0, comma1);
    const std::string driver = entry.substr(comma1 + 1, comma2 - comma1 - 1);
    const std::string port = entry.substr(comma2 + 1);
    if (name.empty() || driver.empty() || port.empty()) return nullptr;
    return CreateDCA(driver.c_str(), name.c_str(), port.c_str(), nullptr);
}

// A context passed in stays the caller's; with null, the default printer is opened and closed
// here. Without a printer the chart is left untouched.
void PrintChart(Chart& chart, std::int16_t left, std::int16_t top, std::int16_t right,
                std::int16_t bottom, HDC printer) {
    // Read before windowRect is replaced by the page rectangle, since the fit needs the chart's
    // present size.
    const Rect drawing = DrawingRectOf(chart);
    OwnedDC ownPrinter(printer == nullptr ? DefaultPrinterDC() : nullptr);
    if (printer == nullptr) printer = ownPrinter.get();
    if (printer == nullptr) return;
    // Destruction runs in reverse: swap ends first, then the chart's fields return, and a printer
    // context opened here is deleted last.
    PrintState keep(chart);
    DestinationSwap swap(chart, reinterpret_cast<Handle>(printer), kTargetPrinter);
    const PrintFit fit =
        FitChartToTarget(PrintTargetRect(MetricsOf(printer), left, top, right, bottom),
                         drawing.Width(), drawing.Height());
    chart.unit = fit.unit;
    chart.current.windowRect = Rect{fit.rect.left, fit.rect.top, fit.rect.right, fit.rect.bottom};
    PrintPage(chart, printer);
}

void PrintWithDialog(Chart& chart, HWND owner) {
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // PD_RETURNDC asks the dialog to create the context for the chosen printer and hand it back in
    // hDC.
    dialog.Flags = PD_PRINTSETUP | PD_RETURNDC;
    const bool chosen = PrintDlgA(&dialog) != FALSE;
    // The dialog's device settings are ours to release, as is the device context it made.
    const PrintDialogBlocks settings(dialog.hDevMode, dialog.hDevNames);
    OwnedDC printer(dialog.hDC);
    // Tested only after both owners exist, so a cancelled dialog also has its blocks released.
    if (!chosen || !printer) return;
    PrintChart(chart, 0, 0, 0, 0, printer.get());
}

}  // namespace kv::chart
