// The chart's command interface as a 4GL program drives it: the input is a kvhost script (one
// command a line, any names, numbers and texts), run by kvhost's own host code against the linked
// component, so that every finding replays unchanged through kvhost.exe and KV553GRF.dll. A chart
// shown in a window or a control is drawn on the recording canvas by the native stand-ins at each
// grDraw; at the end the first charts left are drawn once more on two kinds of surface picked by
// the input, among sizes that stress the layout (a screen, a page at printer resolution, one
// pixel, nothing), and through the smooth canvas as a PNG, SVG or PDF kept in memory. A save
// line is not run as written: the input would name any path to write to.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>

#include "chart/model/Commands.h"
#include "chart/model/Registry.h"
#include "chart/render/RecordingCanvas.h"
#ifdef KV_HAS_CAIRO
#include "chart/output/cairo/SmoothFiles.h"
#endif
#include "framework/Component.h"
#include "host/Host.h"
#include "host/Script.h"

namespace {

using namespace kv::chart;

std::int32_t KV_STDCALL Entry(std::int16_t request, std::uintptr_t value, void* block) {
    return kv::Commande(kChartComponent, request, value, block);
}

struct Surface {
    Rect rect;
    SurfaceKind kind;
    double unit;
};

const Surface kSurfaces[] = {
    {{1, 1, 639, 479}, SurfaceKind::Window, 1.0}, {{1, 1, 399, 299}, SurfaceKind::Control, 1.0},
    {{0, 0, 640, 480}, SurfaceKind::File, 1.0},   {{0, 0, 3300, 2400}, SurfaceKind::Printer, 4.17},
    {{1, 1, 2, 2}, SurfaceKind::Window, 1.0},     {{5, 5, 1, 1}, SurfaceKind::File, 1.0},
};

// What the next grDraw would show, on the surface; the chart's unit is left as it was.
void DrawOn(Chart& chart, const Surface& surface) {
    if (chart.settingsChanged) chart.current = chart.pending;
    const double unit = chart.unit;
    chart.unit = surface.unit;
    CountingCanvas canvas(surface.rect, surface.kind);
    chart.Draw(canvas, ',');
    chart.unit = unit;
}

// The same through cairo, as grSave writes it, in the format and at the scale picked; a page at
// printer resolution is left to the counting canvas (a PNG of it at scale 2 is 127 MB).
void DrawSmooth(Chart& chart, const Surface& surface, std::size_t pick) {
#ifdef KV_HAS_CAIRO
    if (surface.kind == SurfaceKind::Printer) return;
    if (chart.settingsChanged) chart.current = chart.pending;
    const ChartFileFormat formats[] = {ChartFileFormat::Png, ChartFileFormat::Svg,
                                       ChartFileFormat::Pdf};
    std::string bytes;
    RenderSmooth(chart, formats[pick % 3], 1 + static_cast<int>(pick / 3 % 2), surface.rect, ',',
                 bytes);
    chart.errorCode = kErrorNone;
#else
    (void)chart, (void)surface, (void)pick;
#endif
}

// A script may draw any number of times, and a drawing walks the chart's whole table (every
// series over every category, as the 3D columns do even where a series holds one value), as a
// type change (which fills every series) and a series deletion (which looks for the new
// extremes) do: many such lines on a chart at the store's limits (4 million slots, a second each
// under the sanitizers and the coverage tracing) add up past libFuzzer's time limit, which counts
// wall time on a busy machine, without any one of them being at fault. Past this many such
// lines, or this many slots visited in all, they are skipped, so that the limit catches a line
// slow for other reasons than the table it has to walk. (The tables at the limit are drawn whole
// by the big-table tests and timed by the benchmarks.)
constexpr int kMaxDrawings = 12;
constexpr std::uint64_t kMaxSlotsDrawn = kMaxTableSlots / 4;
constexpr int kMaxChartsDrawnAtEnd = 2;

std::uint64_t SlotsOf(const Chart& chart) {
    return std::uint64_t{chart.data.SeriesCount()} * chart.data.CategoryCount();
}

class DrawingBudget {
public:
    // Takes the cost of drawing a table of that many slots; false when it would overrun.
    bool Take(std::uint64_t slots) {
        if (++drawings_ > kMaxDrawings || slots_ + slots > kMaxSlotsDrawn) return false;
        slots_ += slots;
        return true;
    }
    // A drawing line may name any chart: it costs what the largest one walks.
    bool TakeLargest(const ChartModule& module) {
        std::uint64_t largest = 0;
        for (const auto& chart : module.charts) largest = std::max(largest, SlotsOf(*chart));
        return Take(largest);
    }

private:
    int drawings_ = 0;
    std::uint64_t slots_ = 0;
};

std::string Lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Whether the line is run: not kvhost's own statements that wait or read a file the script names
// (they test the host's clock and the file system, not the chart), nor a save to the path the
// input names (DrawSmooth draws the same in memory), nor a drawing past the budget.
bool Runs(const std::string& line, const ChartModule& module, DrawingBudget& budget) {
    kvhost::Statement statement;
    std::string error;
    if (!kvhost::ParseLine(line, statement, error)) return true;
    const std::string name = Lowered(statement.name);
    if (name == "wait" || name == "messagefile" || name == "grsave" || name == "grenregistre")
        return false;
    static const char* const kVisitEveryValue[] = {"grdraw",
                                                   "grdessine",
                                                   "grprint",
                                                   "grimprime",
                                                   "grtype",
                                                   "grdeleteseries",
                                                   "grsupprimes\xc3\xa9rie"};
    for (const char* visiting : kVisitEveryValue) {
        if (name == visiting) return budget.TakeLargest(module);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ostringstream out;
    kvhost::Host host(out);
    if (!host.Attach(Entry, kv::ComponentInstance(kChartComponent))) __builtin_trap();
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    auto* module = static_cast<ChartModule*>(host.Module());
    DrawingBudget budget;
    for (std::string line; std::getline(script, line);) {
        if (Runs(line, *module, budget)) host.RunLine(line);
    }
    // The surfaces follow from the input, so that the corpus covers them all.
    constexpr std::size_t kinds = std::size(kSurfaces);
    const Surface* surfaces[] = {&kSurfaces[size % kinds], &kSurfaces[size / kinds % kinds]};
    int drawn = 0;
    for (auto& chart : module->charts) {
        if (++drawn > kMaxChartsDrawnAtEnd) break;
        for (const Surface* surface : surfaces) {
            if (budget.Take(SlotsOf(*chart))) DrawOn(*chart, *surface);
        }
        if (budget.Take(SlotsOf(*chart))) DrawSmooth(*chart, *surfaces[0], size / 7);
    }
    host.Unload();
    return 0;
}
