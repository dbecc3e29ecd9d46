/*
 * Runs the system's open or save dialog for one request and writes the outcome back into that same
 * request. The request's filter, names and flags are first translated into the system's dialog
 * structure; afterwards the chosen path is split into the output fields, or these are emptied if
 * nothing was chosen. When the hook flag is set, a child dialog joins in: at its start it posts
 * itself a message to select the typed name in the file list, and on a selection change it sends
 * the full path to the dialog's owner.
 */
#include "chart/output/win32/SelectFile.h"

#include <cstring>
#include <vector>

#include "chart/output/SelectFileText.h"
#include "chart/output/win32/CommonDialogs.h"
#include "fileservices/core/ShellText.h"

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
    // FindWindowExA looks at direct children only, so the list is reached in two steps, through
    // the shell view that contains it.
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
        // Only the list text is cut: "Sales.bmp" becomes "Sales" and matches a typed "sales", as
        // the comparison ignores case.
        if (char* dot = std::strchr(text, '.')) *dot = '\0';
        if (lstrcmpiA(text, typed) != 0) continue;
        // The mask limits the change to these two bits; the item's other states stay as they are.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, i, reinterpret_cast<LPARAM>(&item));
        SendMessageA(list, LVM_ENSUREVISIBLE, i, FALSE);
        SetFocus(list);
        return;
    }
}

// Sends the path synchronously: the pointer is into a local buffer, so the owner must copy the
// text before it returns from the message.
void ReportSelection(HWND dialog) {
    std::vector<char> path(261, '\0');
    // One byte less than the buffer is offered, which keeps a terminating zero at the end. A
    // result of zero or below means no path, and nothing is sent.
    const LRESULT length = SendMessageA(dialog, CDM_GETFILEPATH, path.size() - 1,
                                        reinterpret_cast<LPARAM>(path.data()));
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (length > 0 && owner != nullptr)
        SendMessageA(owner, kSelectionChangedMessage, static_cast<WPARAM>(lstrlenA(path.data())),
                     reinterpret_cast<LPARAM>(path.data()));
}

UINT_PTR CALLBACK SelectFileHook(HWND child, UINT message, WPARAM, LPARAM lParam) {
    // The hook's window is the child dialog of template 101; the system dialog is its parent.
    HWND dialog = GetParent(child);
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(child, DWLP_USER, lParam);
            // Posted, not sent, so that the selection runs from the message queue after this
            // initialisation message has been handled.
            PostMessageA(child, kSelectInListMessage, 0, 0);
            return 0;
        case kSelectInListMessage:
            SelectNamedItem(dialog);
            return 0;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(CDN_SELCHANGE))
                ReportSelection(dialog);
            return 1;
        default:
            return 0;
    }
}

// One bit has two meanings: kSelectPromptOrExist alone gives OFN_OVERWRITEPROMPT beside
// OFN_PATHMUSTEXIST, but together with kSelectNoDirCheck it gives OFN_FILEMUSTEXIST and no path
// check flag.
DWORD DialogFlags(std::uint32_t flags) {
    DWORD result = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    const bool noDirCheck = (flags & kSelectNoDirCheck) != 0;
    if (!noDirCheck) result |= OFN_PATHMUSTEXIST;
    if (flags & kSelectPromptOrExist)
        result |= noDirCheck ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT;
    if (flags & kSelectHook) result |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    return result;
}

// Finds the module whose resources hold the dialog template. GetModuleHandleA does not load
// anything, so a named module must already be in the process; without a name the owner window's
// instance is used.
HINSTANCE DialogInstance(const char* module, HWND owner) {
    if (module != nullptr) return GetModuleHandleA(module);
    return owner != nullptr ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE))
                            : nullptr;
}

void EmptyOutputs(SelectFileRequest& request) {
    request.fullPath.clear();
    request.fileName.clear();
    request.directory.clear();
    request.defaultExt.clear();
}

}  // namespace

// The request is both input and output: fileName, directory and defaultExt are replaced on success
// and emptied otherwise, so a caller must fill them again before reusing it.
bool SelectFile(SelectFileRequest& request) {
    HWND owner = GetActiveWindow();
    // The system reads filter pairs up to an empty string, hence the added zeros. The local must
    // outlive the dialog call, which gets only a pointer.
    const std::string filter = SystemFilter(request.filter) + std::string(2, '\0');
    std::vector<char> name(261, '\0');
    const std::string initial =
        InitialFileName(request.fileName.c_str(), request.directory.c_str());
    // Copies at most 260 characters, so the last zero of the buffer survives. The dialog shows
    // this name and later overwrites it with the chosen path.
    initial.copy(name.data(), name.size() - 1);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.hInstance = DialogInstance(request.module, owner);
    dialog.lpstrFilter = request.filter != nullptr ? filter.c_str() : nullptr;
    dialog.nFilterIndex = FilterIndex(request.filter, request.defaultExt.c_str());
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrInitialDir = request.directory.empty()
                                 ? nullptr
                                 : fileservices::DialogDirectory(request.directory.c_str());
    dialog.lpstrTitle = request.title;
    dialog.lpstrDefExt =
        request.defaultExt.empty()
            ? nullptr
            : fileservices::DialogExtension(request.filter, request.defaultExt.c_str());
    dialog.Flags = DialogFlags(request.flags);
    if (request.flags & kSelectHook) {
        dialog.lpfnHook = SelectFileHook;
        dialog.lpTemplateName = MAKEINTRESOURCEA(kSelectFileTemplate);
    }
    const BOOL chosen =
        (request.flags & kSelectSave) ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    // Cancelling and a dialog error look the same to the caller: false, with the four output
    // fields empty.
    if (!chosen) {
        CommDlgExtendedError();  // no detail is given to the caller
        EmptyOutputs(request);
        return false;
    }
    const ChosenPath out = SplitChosenPath(name.data(), request.flags);
    request.fullPath = out.fullPath;
    request.fileName = out.name;
    request.directory = out.directory;
    request.defaultExt = out.extension;
    return true;
}

}  // namespace kv::chart
