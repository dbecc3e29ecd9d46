// grCreateFont and the four commands that give a registry font to one role of a chart.
#include "chart/model/CommandFrame.h"
#include "chart/model/Commands.h"
#include "chart/model/Font.h"
#include "chart/model/Messages.h"

using namespace kv;
using namespace kv::chart;

namespace {

using FontSetter = void (Chart::*)(const FontDescription&);
using ColorSetter = void (Chart::*)(Color);

// Shared body of the four role commands; the member pointers choose the role. The chart is handed
// a fresh description from CopyFont, so releasing or redefining the number later does not reach
// back into the registry entry used here.
std::int32_t GiveFont(_stKRPARAM* param, FontSetter setFont, ColorSetter setColor) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [&](_stKRPARAM& p, Chart& chart) {
        const FontEntry* entry = ChartModuleOf(&p)->fonts.FindFont(ArgInt(&p, 2));
        // Leaves before either setter runs, so an unknown number changes neither the font nor the
        // colour.
        if (entry == nullptr) return Return(ReportError(&p, kSeverityError, kMsgFontNotCreated));
        (chart.*setFont)(CopyFont(entry->font));
        (chart.*setColor)(entry->color);
        return Return(1);
    });
}

}  // namespace

extern "C" std::int32_t KV_STDCALL GRAPH_bGrCreePolice(_stKRPARAM* param) {
    // No chart is involved: fonts belong to the module, so the command uses the plain guard.
    return GuardCommand(param, [&]() -> std::int32_t {
        ChartModule* module = ChartModuleOf(param);
        if (module == nullptr) return 0;
        std::int32_t number = ArgInt(param, 1);
        // The old font of that number goes first, even when the syntax turns out unknown.
        module->fonts.ReleaseFont(number);
        if (param->syntax != 0 && param->syntax != 1) return 0;
        // Only syntax 1 carries a colour in argument 5; syntax 0 gives 0, which is black.
        Color color = param->syntax == 1 ? static_cast<Color>(ArgInt(param, 5)) : 0;
        FontDescription font =
            CreateFontFromStyle(ArgInt(param, 2), ArgInt(param, 3), ArgText(param, 4));
        // Fails only when the table is full. Redefining an existing number always has room,
        // because its old entry was released above.
        if (!module->fonts.DefineFont(number, font, color)) {
            return ReportError(param, kSeverityError, kMsgDataOverflow);
        }
        return 1;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrPoliceTitre(_stKRPARAM* param) {
    return GiveFont(param, &Chart::SetTitleFont, &Chart::SetTitleColor);
}

// Both setters must name the same role; GiveFont has no means to check the pair.
extern "C" std::int32_t KV_STDCALL GRAPH_bGrPoliceTitreAxe(_stKRPARAM* param) {
    return GiveFont(param, &Chart::SetAxisTitleFont, &Chart::SetAxisTitleColor);
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrPoliceLegende(_stKRPARAM* param) {
    return GiveFont(param, &Chart::SetLegendFont, &Chart::SetLegendColor);
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrPoliceLabel(_stKRPARAM* param) {
    return GiveFont(param, &Chart::SetLabelFont, &Chart::SetLabelColor);
}
