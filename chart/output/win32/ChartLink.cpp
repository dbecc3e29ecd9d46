#include "chart/output/win32/ChartLink.h"

#include "platform/win32/Handles.h"

namespace kv::chart {

namespace {

constexpr char kLinkName[] = "ZRTKVGraph";

// The property's key: the atom of the name, when some window holds the link.
LPCSTR LinkKey(ATOM atom) {
    return MAKEINTATOM(atom);
}

Chart* ReadBlock(HANDLE block) {
    const platform::GlobalLockGuard lock(block);
    Chart* const* slot = lock.as<Chart*>();
    return slot != nullptr ? *slot : nullptr;
}

}  // namespace

bool SetChartLink(HWND window, Chart* chart) {
    if (!IsWindow(window)) return false;
    RemoveChartLink(window, nullptr);
    platform::GlobalMemory block = platform::AllocateGlobal(sizeof(Chart*));
    if (!block) return false;
    {
        const platform::GlobalLockGuard lock(block.get());
        if (Chart** slot = lock.as<Chart*>()) *slot = chart;
    }
    // Each link holds one reference on the atom; RemoveChartLink gives it back.
    const ATOM atom = GlobalAddAtomA(kLinkName);
    if (atom == 0 || !SetPropA(window, LinkKey(atom), block.get())) {
        if (atom != 0) GlobalDeleteAtom(atom);
        return false;
    }
    block.release();  // the window's property holds it now
    return true;
}

Chart* ChartOfWindow(HWND window) {
    const ATOM atom = GlobalFindAtomA(kLinkName);
    if (atom == 0 || window == nullptr) return nullptr;
    HANDLE block = GetPropA(window, LinkKey(atom));
    return block != nullptr ? ReadBlock(block) : nullptr;
}

void RemoveChartLink(HWND window, const Chart* chart) {
    const ATOM atom = GlobalFindAtomA(kLinkName);
    if (atom == 0 || window == nullptr) return;
    HANDLE block = GetPropA(window, LinkKey(atom));
    if (block == nullptr || (chart != nullptr && ReadBlock(block) != chart)) return;
    const platform::GlobalMemory owned(RemovePropA(window, LinkKey(atom)));
    GlobalDeleteAtom(atom);
}

}  // namespace kv::chart
