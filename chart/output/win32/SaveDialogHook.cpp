#include "chart/output/win32/SaveDialogHook.h"

#include <cstring>

#include "platform/win32/Shell.h"

namespace kv::chart {

namespace {

constexpr int kFileNameBox = 1152;    // edt1, the dialog's file name box
constexpr int kFileNameCombo = 1148;  // cmb13, where newer dialogs keep the file name instead
constexpr int kListTextLength = 64;

// Finds the list item whose name (cut at its first '.') is the name typed in the box, and
// selects, focuses and shows it, so the user sees which file the name stands for.
void SelectNamedItem(HWND dialog) {
    char typed[261] = {};
    const int box = GetDlgItem(dialog, kFileNameBox) != nullptr ? kFileNameBox : kFileNameCombo;
    GetDlgItemTextA(dialog, box, typed, sizeof typed);
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view != nullptr ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    if (list == nullptr || typed[0] == '\0') return;
    const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[kListTextLength + 1] = {};
        LVITEMA item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = kListTextLength;
        SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
        if (char* dot = std::strchr(text, '.')) *dot = '\0';
        if (lstrcmpiA(text, typed) != 0) continue;
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
        SendMessageA(list, LVM_ENSUREVISIBLE, i, FALSE);
        SetFocus(list);
        return;
    }
}

}  // namespace

UINT_PTR CALLBACK SelectInListHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    // The hook's window is the child dialog of template 101; the system dialog is its parent.
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(child, DWLP_USER, lParam);
            PostMessageA(child, kSelectInListMessage, 0, 0);
            return 0;
        case kSelectInListMessage:
            SelectNamedItem(GetParent(child));
            return 0;
        default:
            return fileservices::SelectionHook(child, message, wParam, lParam);
    }
}

}  // namespace kv::chart
