// The common frame of the chart commands: syntax check (normal, late or none), the chart lookup,
// the action, and CommandResult from the chart's pending error code.
#pragma once

#include <cstdint>

#include "chart/model/Chart.h"
#include "chart/model/Messages.h"
#include "chart/model/Registry.h"
#include "framework/Errors.h"
#include "framework/HostRecords.h"
#include "framework/Parameters.h"
#include "platform/Boundary.h"

namespace kv::chart {

enum class SyntaxCheck { Normal, Late, None };

// The last step of a chart command: takes the chart's pending error, resets it, and answers 1
// for none, an error block as the chart's error table says, and 0 without a block for a code
// the table does not hold.
std::int32_t CommandResult(_stKRPARAM* param, std::int32_t& pendingCode);

// The module object named by the parameter block (null when the host gave none).
ChartModule* ChartModuleOf(const _stKRPARAM* param);
bool HasSyntax(const _stKRPARAM* param, int syntaxCount);
// The chart named by argument 1 (capitalised in the caller's text), or null.
Chart* FindNamedChart(_stKRPARAM* param);
// The instance handle the chart keeps for its texts.
Handle InstanceOf(const _stKRPARAM* param);

// What an action tells the frame: finish through CommandResult, or return this value at once.
struct Outcome {
    bool useCommandResult;
    std::int32_t value;
};
constexpr Outcome kFinish{true, 0};
constexpr Outcome Return(std::int32_t value) {
    return Outcome{false, value};
}

// Runs the frame around action(param, chart) -> Outcome. Every exception is caught: no C++
// exception may reach the host.
template <class Action>
std::int32_t RunChartCommand(_stKRPARAM* param, int syntaxCount, SyntaxCheck check,
                             Action&& action) noexcept {
    if (param == nullptr) return 0;
    return platform::GuardBoundary<std::int32_t>(0, [&]() -> std::int32_t {
        if (check == SyntaxCheck::Normal && !HasSyntax(param, syntaxCount)) return 0;
        if (ChartModuleOf(param) == nullptr) return 0;
        Chart* chart = FindNamedChart(param);
        if (chart == nullptr) return ReportError(param, kSeverityError, kMsgChartNotCreated);
        Outcome outcome = action(*param, *chart);
        if (!outcome.useCommandResult) return outcome.value;
        return CommandResult(param, chart->errorCode);
    });
}

}  // namespace kv::chart
