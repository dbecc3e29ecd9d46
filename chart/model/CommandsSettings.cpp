// Commands that change a chart's display settings, destinations and options.
#include <cstring>

#include "chart/model/CommandFrame.h"
#include "chart/model/Commands.h"
#include "chart/model/Messages.h"

using namespace kv;
using namespace kv::chart;

namespace {

// A handle word of the host's window and control records.
Handle WordAt(const void* record, int index) {
    // Stays 0 for a null record, so a missing window or control gives a null handle.
    KvHostWord word = 0;
    if (record != nullptr) {
        // `index` counts words, not bytes: index 1 starts one KvHostWord into the record. Copying
        // the bytes makes no demand on the record's alignment.
        std::memcpy(&word, static_cast<const std::uint8_t*>(record) + sizeof word * index,
                    sizeof word);
    }
    return static_cast<Handle>(word);
}

// Commands with one syntax whose whole action is one chart operation.
template <class Apply>
std::int32_t Simple(_stKRPARAM* param, Apply&& apply) {
    // Whatever `apply` returns is dropped and the command ends with kFinish. Commands that choose
    // between several syntaxes or can end early with their own result call RunChartCommand
    // directly.
    return RunChartCommand(param, 1, SyntaxCheck::Normal, [&](_stKRPARAM& p, Chart& chart) {
        apply(p, chart);
        return kFinish;
    });
}

}  // namespace

extern "C" std::int32_t KV_STDCALL GRAPH_bGrTitre(_stKRPARAM* param) {
    return RunChartCommand(param, 3, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        if (!HasSyntax(&p, 3)) return Return(0);
        // The type of argument 2 depends on the syntax: a position in syntax 0, the title text in
        // 1 and 2.
        if (p.syntax == 0) {
            chart.SetTitlePosition(ArgInt(&p, 2));
        } else {
            chart.SetTitle(ArgText(&p, 2));
            // Syntax 1 changes the text alone and leaves the position as it was.
            if (p.syntax == 2) chart.SetTitlePosition(ArgInt(&p, 3));
        }
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrDestinationChamp(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        const void* control = ArgPointer(&p, 2);
        // The record's first word is passed as the target and its second as the extra handle,
        // which the window and file commands leave 0.
        chart.SetDestination(WordAt(control, 0), kTargetControl, WordAt(control, 1), nullptr);
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrDestinationFenetre(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        chart.SetDestination(WordAt(ArgPointer(&p, 2), 0), kTargetWindow, 0, ArgText(&p, 3));
        // Marks the chart unconditionally, so the next grDraw attaches again even if the same
        // window was given. The control and file commands leave this to SetDestination.
        chart.MarkChanged();
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrDestinationFichier(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        // A file has no window, so both handles are 0 and the path travels in the text argument
        // that carries the title for a window.
        chart.SetDestination(0, kTargetFile, 0, ArgText(&p, 2));
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrLibelle(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        chart.SetLabelFlag(ArgInt(&p, 2), ArgInt(&p, 3));
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrLegende(_stKRPARAM* param) {
    return Simple(param,
                  [](_stKRPARAM& p, Chart& chart) { chart.SetLegendPosition(ArgInt(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrQuadrillage(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        // Argument 3 picks the direction: 0 means the vertical grid, any other value the
        // horizontal one.
        if (ArgInt(&p, 3) == 0) {
            chart.SetVerticalGrid(ArgInt(&p, 2));
        } else {
            chart.SetHorizontalGrid(ArgInt(&p, 2));
        }
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrTitreAxe(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        // Here 0 picks the Y axis and any other value the X axis.
        if (ArgInt(&p, 3) == 0) {
            chart.SetYAxisTitle(ArgText(&p, 2));
        } else {
            chart.SetXAxisTitle(ArgText(&p, 2));
        }
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrGraduation(_stKRPARAM* param) {
    return RunChartCommand(param, 2, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        if (!HasSyntax(&p, 2)) return Return(0);
        // Syntax 0 names no axis and sets X. The syntax is tested first, so argument 3 is read
        // only where it exists: syntax 1 with 0 sets Y, with 1 it sets X.
        if (p.syntax == 1 && ArgInt(&p, 3) == 0) {
            chart.SetYGraduation(ArgReal(&p, 2));
        } else {
            chart.SetXGraduation(ArgReal(&p, 2));
        }
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrEspacement(_stKRPARAM* param) {
    return Simple(param,
                  [](_stKRPARAM& p, Chart& chart) { chart.SetColumnSpacing(ArgInt16(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrRelief(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) { chart.SetRelief(ArgInt16(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrNuageReliePoints(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) { chart.SetLinkPoints(ArgInt(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrNuageTaillePoint(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) { chart.SetPointSize(ArgInt16(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrSecteurAngleDepart(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) { chart.SetStartAngle(ArgInt16(&p, 2)); });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrSecteurExcentree(_stKRPARAM* param) {
    return Simple(param, [](_stKRPARAM& p, Chart& chart) {
        chart.SetPullOut(ArgInt(&p, 2), ArgInt16(&p, 3));
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrFenTaille(_stKRPARAM* param) {
    // The callback never looks at the syntax and takes the four window values from arguments 2 to
    // 5 in every case.
    return RunChartCommand(param, 1, SyntaxCheck::None, [](_stKRPARAM& p, Chart& chart) {
        chart.SetWindowRect(ArgInt(&p, 2), ArgInt(&p, 3), ArgInt(&p, 4), ArgInt(&p, 5));
        return kFinish;
    });
}

extern "C" std::int32_t KV_STDCALL GRAPH_bGrOrigine(_stKRPARAM* param) {
    return RunChartCommand(param, 3, SyntaxCheck::Late, [](_stKRPARAM& p, Chart& chart) {
        if (!HasSyntax(&p, 3)) return Return(0);
        double a = ArgReal(&p, 2);
        double b = ArgReal(&p, 3);
        // Syntax 0 sets only the start of the X axis, from `a`; the other syntaxes hand both
        // bounds to SetRange. Syntax 1 fixes the last argument at 1, while syntax 2 takes it from
        // argument 4.
        if (p.syntax == 0) {
            chart.SetXStart(a);
        } else if (p.syntax == 1) {
            chart.SetRange(a, b, 1);
        } else if (a <= b) {
            chart.SetRange(a, b, ArgInt(&p, 4));
        } else {
            return Return(ReportError(&p, kSeverityError, kMsgBounds));
        }
        return Return(1);
    });
}
