// Commands that fill and empty a chart's data store.
#include <cmath>

#include "chart/model/CommandFrame.h"
#include "chart/model/Commands.h"
#include "chart/model/Messages.h"

using namespace kv;
using namespace kv::chart;

// The late check lets a zero series be reported as a bad parameter even when the syntax number is
// unknown. Values returned at once bypass CommandResult and leave the chart's pending error code
// untouched.
extern "C" std::int32_t KV_STDCALL GRAPH_bGrAjouteDonnee(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        std::int32_t series = ArgInt(&p, 2);
        if (series == 0) return Return(ReportError(&p, kSeverityError, kMsgBadParameter));
        if (!HasSyntax(&p, 2)) return Return(0);
        if (p.syntax == 0) {
            chart.AppendValue(series, ArgReal(&p, 3));
        } else {
            chart.SetValue(series, ArgInt(&p, 3), ArgReal(&p, 4));
        }
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrNuageAjouteDonneeXY(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        // Pair n occupies two series, X in 2n - 1 and Y in 2n, so pair 3 uses series 5 and 6. Only
        // 16 bits are read, unsigned: -1 becomes 65,535. The 64-bit type lets 2n reach 131,070
        // without wrapping round to a valid series.
        std::int64_t n = static_cast<std::uint16_t>(ArgInt16(&p, 2));
        if (n == 0) return Return(ReportError(&p, kSeverityError, kMsgBadParameter));
        // This has to come before the coordinates are read, because their positions depend on the
        // syntax.
        if (!HasSyntax(&p, 2)) return Return(0);
        const int first = p.syntax == 0 ? 3 : 4;
        const double x = ArgReal(&p, first);
        const double y = ArgReal(&p, first + 1);
        // A NaN or infinite coordinate has no place on either axis and would make the scale
        // itself NaN or infinite: the pair is refused whole.
        if (!std::isfinite(x) || !std::isfinite(y))
            return Return(ReportError(&p, kSeverityError, kMsgBadParameter));
        // The Y value is stored even when the X value was refused.
        if (p.syntax == 0) {
            chart.AppendValue(2 * n - 1, x);
            chart.AppendValue(2 * n, y);
        } else {
            std::int32_t index = ArgInt(&p, 3);
            chart.SetValue(2 * n - 1, index, x);
            chart.SetValue(2 * n, index, y);
        }
        return kFinish;
    });
}

// With a single syntax, the frame can check it before looking up the chart, and the action reads
// fixed positions.
extern "C" std::int32_t KV_STDCALL GRAPH_bGrCouleurSerie(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        chart.SetSeriesColor(ArgInt(&p, 2), static_cast<Color>(ArgInt(&p, 3)));
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrEtiquetteSerie(_stKRPARAM* param) {
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [](_stKRPARAM& p, Chart& chart) {
        chart.SetSeriesLabel(ArgInt(&p, 2), ArgText(&p, 3));
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrEtiquetteCategorie(_stKRPARAM* param) {
    return GuardCommand(param, [&]() -> std::int32_t {
        // The category is checked before the chart is even looked up.
        if (ArgInt(param, 2) < 1) return ReportError(param, kSeverityError, kMsgBadParameter);
        // No syntax check is made on this path, so the action reads arguments 2 and 3 whatever
        // syntax number the host passed.
        return RunChartCommand(param, 1, SyntaxCheck::None, [](_stKRPARAM& p, Chart& chart) {
            chart.SetCategoryLabel(ArgInt(&p, 2), ArgText(&p, 3));
            return kFinish;
        });
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrSupprimeSerie(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        // The late mode leaves this test to the action. Without it, any unknown syntax number
        // would fall into the branch that deletes one series.
        if (!HasSyntax(&p, 2)) return Return(0);
        if (p.syntax == 0) {
            chart.DeleteAllSeries();
        } else {
            chart.DeleteSeries(ArgInt(&p, 2));
        }
        return kFinish;
    });
}
