#include "chart/model/CommandFrame.h"

#include <utility>

#include "framework/Component.h"

namespace kv::chart {

ChartModule* ChartModuleOf(const _stKRPARAM* param) {
    // Every module object this component hands out is a ChartModule.
    return static_cast<ChartModule*>(kv::ModuleOf(param));
}

bool HasSyntax(const _stKRPARAM* param, int syntaxCount) {
    return param->syntax >= 0 && param->syntax < syntaxCount;
}

Chart* FindNamedChart(_stKRPARAM* param) {
    ChartModule* module = ChartModuleOf(param);
    if (module == nullptr) return nullptr;
    // The name is capitalised in the caller's own text, as the host's programs expect.
    return FindChart(*module, static_cast<char*>(ArgPointer(param, 1)));
}

Handle InstanceOf(const _stKRPARAM* param) {
    KvInstance instance = param->instance;
    const ChartModule* module = ChartModuleOf(param);
    if (instance == nullptr && module != nullptr) instance = module->instance;
    return reinterpret_cast<Handle>(instance);
}

std::int32_t CommandResult(_stKRPARAM* param, std::int32_t& pendingCode) {
    const std::int32_t code = std::exchange(pendingCode, kErrorNone);
    if (code == kErrorNone) return 1;
    for (const ChartErrorRule& rule : kChartErrorRules) {
        if (rule.code == code) return ReportError(param, rule.severity, code);
    }
    return 0;
}

}  // namespace kv::chart
