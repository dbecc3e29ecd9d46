// Commands that create, retype, show, print and destroy charts.
#include "chart/model/CommandFrame.h"
#include "chart/model/Commands.h"
#include "chart/model/Messages.h"
#include "chart/model/Output.h"

using namespace kv;
using namespace kv::chart;

extern "C" std::int32_t KV_STDCALL GRAPH_bGrCree(_stKRPARAM* param) {
    // Special frame: an old chart of that name goes before the syntax is even looked at.
    return GuardCommand(param, [&]() -> std::int32_t {
        ChartModule* module = ChartModuleOf(param);
        if (module == nullptr) return 0;
        // The old chart has to go before CreateChart runs, so that two charts never share the
        // name.
        if (Chart* old = FindNamedChart(param)) DestroyChart(*module, *old);
        if (!HasSyntax(param, 1)) return 0;
        Chart* chart =
            CreateChart(*module, InstanceOf(param), ArgText(param, 1), ArgInt16(param, 2));
        // Null means no chart was made. A chart that was made can still carry an error code, which
        // then decides the command's result.
        if (chart == nullptr) return ReportError(param, kSeverityError, kMsgDataOverflow);
        return CommandResult(param, chart->errorCode);
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrType(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        // The chart to use afterwards is the one ChangeType hands back, so the error code is read
        // from `next` and not from `chart`. Null ends the command with 0.
        Chart* next = ChangeType(*ChartModuleOf(&p), chart, ArgInt(&p, 2));
        if (next == nullptr) return Return(0);
        return Return(CommandResult(&p, next->errorCode));
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrDessine(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM&, Chart& chart) {
        // Refresh brings the pending settings into force before they show, so earlier setting
        // commands take effect here.
        chart.Refresh();
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrEffaceDessin(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM&, Chart& chart) {
        // Only the destination is let go; the chart itself is not destroyed and can be drawn
        // again.
        DetachDestination(chart);
        chart.MarkChanged();  // the next grDraw attaches again, whatever the destination
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrSupprimeTout(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        // `chart` refers to a destroyed object after this call, so nothing may use it and the
        // result is a plain 1.
        DestroyChart(*ChartModuleOf(&p), chart);
        return Return(1);
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrImprime(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        // Tested inside the callback, so it runs only once the chart has been found.
        if (!HasSyntax(&p, 2)) return Return(0);
        if (p.syntax == 0) {
            // Syntax 0 has no position arguments and passes four zeros; syntax 1 reads them from
            // arguments 2 to 5.
            ChartOutput().Print(chart, 0, 0, 0, 0);
        } else {
            ChartOutput().Print(chart, ArgInt16(&p, 2), ArgInt16(&p, 3), ArgInt16(&p, 4),
                                ArgInt16(&p, 5));
        }
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrExiste(_stKRPARAM* param) {
    // A missing chart is a normal answer here, so the lookup is made directly. The answer, 1 or 0,
    // goes through WriteWordResult, while the returned 1 says that the question itself could be
    // handled.
    return GuardCommand(param, [&]() -> std::int32_t {
        if (!HasSyntax(param, 1) || ChartModuleOf(param) == nullptr) return 0;
        WriteWordResult(param, FindNamedChart(param) != nullptr ? 1 : 0);
        return 1;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrMenu(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        if (!HasSyntax(&p, 2)) return Return(0);
        // Syntax 0 has no argument and switches the menu on; syntax 1 passes argument 2 on.
        chart.SetMenuEnabled(p.syntax == 0 ? 1 : ArgInt(&p, 2));
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrOptionMenu(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        std::int32_t item = ArgInt(&p, 2);
        // Menu ids are 16-bit: any other number names no item and changes nothing.
        if (item >= 0 && item <= 0xFFFF) {
            const char* text = ArgText(&p, 3);
            // The range test above keeps this cast exact: without it 65537 would become item 1.
            // Both language menus get the same text, so they stay in step.
            chart.frenchMenu.SetItemText(static_cast<std::uint16_t>(item), text);
            chart.englishMenu.SetItemText(static_cast<std::uint16_t>(item), text);
        }
        return kFinish;
    });
}
