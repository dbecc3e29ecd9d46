// Commands appended after the drawing and export commands: smooth drawing on screen, and saving
// a chart to a file in the format its name's extension gives.
#include <cctype>
#include <vector>

#include "chart/model/CommandFrame.h"
#include "chart/model/Commands.h"
#include "chart/model/Messages.h"
#include "chart/model/Output.h"

using namespace kv;
using namespace kv::chart;

namespace kv::chart {

// The extension is what follows the last dot, and that dot counts only after the last slash or
// backslash. In "out.v2/chart" the dot at 3 lies before the separator at 6, so the result is
// Unknown; "a.tar.PNG" gives Png. A path ending in a dot has an empty extension, which matches no
// entry.
ChartFileFormat FileFormatOf(std::string_view path) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return ChartFileFormat::Unknown;
    std::string extension(path.substr(dot + 1));
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // above 127 can be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct {
        const char* extension;
        ChartFileFormat format;
    } kFormats[] = {{"bmp", ChartFileFormat::Bmp},
                    {"wmf", ChartFileFormat::Wmf},
                    {"png", ChartFileFormat::Png},
                    {"svg", ChartFileFormat::Svg},
                    {"pdf", ChartFileFormat::Pdf}};
    for (const auto& known : kFormats) {
        if (extension == known.extension) return known.format;
    }
    return ChartFileFormat::Unknown;
}

namespace {

// A chart saved before grDraw has applied its latest settings is saved as the next grDraw will
// draw it: with the pending settings (and a pie's pending pull-outs) for this one drawing, its
// destination and what is on the screen left as they are.
class PendingSettingsShown {
public:
    explicit PendingSettingsShown(Chart& chart)
        : chart_(chart), active_(chart.settingsChanged != 0) {
        if (!active_) return;
        shown_ = chart.current;
        // Works on a copy, so `pending` keeps its values for the next grDraw to apply.
        DisplaySettings next = chart.pending;
        // Must come before `next` goes into force, or the drawing would take on a destination that
        // has not been attached yet.
        KeepDestination(shown_, next);
        chart.current = next;
        // Pull-outs live in the pie itself, outside DisplaySettings, so they are swapped
        // separately.
        if (auto* pie = dynamic_cast<PieChart*>(&chart)) {
            for (std::int32_t amount : pie->pullOuts) shownPullOuts_.push_back(amount);
            Assign(pie->pullOuts, pie->pendingPullOuts);
        }
    }
    // Runs when the scope ends, even through an exception, so the borrowed settings never outlast
    // the drawing.
    ~PendingSettingsShown() {
        if (!active_) return;
        chart_.current = shown_;
        if (auto* pie = dynamic_cast<PieChart*>(&chart_)) {
            pie->pullOuts.Clear();
            for (std::int32_t amount : shownPullOuts_) pie->pullOuts.Append(amount);
        }
    }
    // A copy would put the saved settings back a second time from its own destructor.
    PendingSettingsShown(const PendingSettingsShown&) = delete;
    PendingSettingsShown& operator=(const PendingSettingsShown&) = delete;

private:
    static void KeepDestination(const DisplaySettings& from, DisplaySettings& to) {
        to.target = from.target;
        to.savedBackground = from.savedBackground;
        to.targetControl = from.targetControl;
        to.targetKind = from.targetKind;
        to.savedWndProc = from.savedWndProc;
        to.targetName = from.targetName;
        to.windowRect = from.windowRect;
    }
    static void Assign(DynArray<std::int32_t>& to, const DynArray<std::int32_t>& from) {
        to.Clear();
        for (std::int32_t amount : from) to.Append(amount);
    }

    Chart& chart_;
    bool active_;
    DisplaySettings shown_;
    std::vector<std::int32_t> shownPullOuts_;
};

}  // namespace

}  // namespace kv::chart

extern "C" std::int32_t KV_STDCALL GRAPH_bGrLissage(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        chart.smooth = ArgInt(&p, 2) != 0 ? 1 : 0;
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrEnregistre(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        // Argument 3 is read only in syntax 1; the other syntax saves at scale 1.
        const int scale = p.syntax == 1 ? ArgInt(&p, 3) : 1;
        const char* path = ArgText(&p, 2);
        // A string_view cannot be built from a null pointer. The empty path gives Unknown, so
        // SaveToFile is never reached with a null path.
        const ChartFileFormat format = FileFormatOf(path != nullptr ? path : "");
        // The scale is tested first: scale 3 with an unknown extension reports kErrorBadScale.
        if (scale != 1 && scale != 2) {
            chart.errorCode = kErrorBadScale;
        } else if (format == ChartFileFormat::Unknown) {
            chart.errorCode = kErrorUnknownFormat;
        } else {
            // Has to stay alive until SaveToFile returns; the end of this block restores the
            // chart.
            PendingSettingsShown shown(chart);
            chart.errorCode = ChartOutput().SaveToFile(chart, path, format, scale);
        }
        return kFinish;
    });
}
