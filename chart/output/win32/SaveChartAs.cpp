// "Save as" from the popup menu: the select-file dialog in save mode, then a BMP or a metafile.
#include "chart/model/Chart.h"
#include "chart/model/Registry.h"
#include "chart/output/SelectFileText.h"
#include "chart/output/win32/Export.h"
#include "chart/output/win32/SelectFile.h"
#include "framework/Messages.h"

namespace kv::chart {

namespace {

constexpr std::uint32_t kSaveTitleMessage = 30;
constexpr char kSaveFilter[] = "Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n";

std::string SaveTitle(const Chart& chart) {
    char title[101] = {};
    if (const ChartModule* module = chart.module) {
        LoadMessage(module->instance, module->messagePath, kSaveTitleMessage, title, sizeof title,
                    module->language, module->component.messageSection);
    }
    return title;
}

}  // namespace

void SaveChartAs(Chart& chart) {
    const std::string title = SaveTitle(chart);
    SelectFileRequest request;
    request.directory = "C:\\";
    request.filter = kSaveFilter;
    request.title = title.empty() ? nullptr : title.c_str();
    request.defaultExt = "BMP";
    request.flags = kSelectSave;
    if (!SelectFile(request)) return;
    if (lstrcmpiA(request.defaultExt.c_str(), "wmf") == 0)
        ExportMetafile(chart, request.fullPath.c_str());
    else if (lstrcmpiA(request.defaultExt.c_str(), "bmp") == 0)
        ExportBitmap(chart, request.fullPath.c_str());
}

}  // namespace kv::chart
