// "Save as" from the popup menu: the file layer's select-file dialog in save mode, then a BMP or
// a metafile.
#include "chart/model/Chart.h"
#include "chart/model/Messages.h"
#include "chart/model/Output.h"
#include "chart/model/Registry.h"
#include "chart/output/DecimalSetting.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#ifdef KV_HAS_CAIRO
#include "chart/output/cairo/SmoothFiles.h"
#endif
#include "chart/output/win32/SaveDialogHook.h"
#include "framework/Messages.h"

namespace kv::chart {

namespace {

#ifdef KV_HAS_CAIRO
// The first two entries keep their indexes 1 and 2; the smooth files come after them.
constexpr char kSaveFilter[] =
    "Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\nPNG (*.png)\n*.png\nSVG (*.svg)\n*.svg\nPDF "
    "(*.pdf)\n*.pdf\n";
#else
constexpr char kSaveFilter[] = "Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n";
#endif

std::string SaveTitle(const Chart& chart) {
    char title[101] = {};
    if (const ChartModule* module = chart.module) {
        LoadMessage(module->instance, module->messagePath, kMsgSaveTitle, title, sizeof title,
                    module->language, module->component.messageSection);
    }
    return title;
}

}  // namespace

void SaveChartAs(Chart& chart) {
    const std::string title = SaveTitle(chart);
    fileservices::SelectFileRequest request;
    request.directory = "C:\\";
    request.filter = kSaveFilter;
    request.fileName = "";
    request.title = title.empty() ? nullptr : title.c_str();
    request.defaultExtension = "BMP";
    request.flags = fileservices::kSelectSave;  // neither the hook nor a replace prompt
    request.hook = ChartDialogHook();
    const fileservices::SelectFileResult result = fileservices::SelectFile(request);
    if (!result.chosen) return;
    const std::string& extension = result.path.extension;
    if (lstrcmpiA(extension.c_str(), "wmf") == 0)
        ExportMetafile(chart, result.path.fullPath.c_str());
    else if (lstrcmpiA(extension.c_str(), "bmp") == 0)
        ExportBitmap(chart, result.path.fullPath.c_str());
#ifdef KV_HAS_CAIRO
    else if (const ChartFileFormat format = FileFormatOf(result.path.fullPath);
             format != ChartFileFormat::Unknown)
        // As the menu's BMP and WMF exports, a failure waits in errorCode for the next command.
        chart.errorCode = WriteSmoothFile(chart, result.path.fullPath, format, 1,
                                          DrawingRectOf(chart), ReadDecimalSeparatorSetting());
#endif
}

}  // namespace kv::chart
