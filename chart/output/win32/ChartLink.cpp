#include "chart/output/win32/ChartLink.h"

namespace kv::chart {

namespace {

constexpr char kLinkName[] = "ZRTKVGraph";

// The property's key: the atom of the name, when some window holds the link.
LPCSTR LinkKey(ATOM atom) {
    return MAKEINTATOM(atom);
}

Chart* ReadBlock(HANDLE block) {
    auto* slot = static_cast<Chart**>(GlobalLock(block));
    if (slot == nullptr) return nullptr;
    Chart* chart = *slot;
    GlobalUnlock(block);
    return chart;
}

}  // namespace

bool SetChartLink(HWND window, Chart* chart) {
    if (!IsWindow(window)) return false;
    RemoveChartLink(window, nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(Chart*));
    if (block == nullptr) return false;
    if (auto* slot = static_cast<Chart**>(GlobalLock(block))) {
        *slot = chart;
        GlobalUnlock(block);
    }
    // Each link holds one reference on the atom; RemoveChartLink gives it back.
    const ATOM atom = GlobalAddAtomA(kLinkName);
    if (atom == 0 || !SetPropA(window, LinkKey(atom), block)) {
        if (atom != 0) GlobalDeleteAtom(atom);
        GlobalFree(block);
        return false;
    }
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
    RemovePropA(window, LinkKey(atom));
    GlobalFree(block);
    GlobalDeleteAtom(atom);
}

}  // namespace kv::chart
