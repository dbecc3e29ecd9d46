/*
 * Shows the system's open or save dialog for a request and returns the chosen path in parts, or
 * the reason there is none. SelectFile copies the texts it needs, translates flags and filter into
 * an OPENFILENAMEA and waits until the dialog closes; a chosen path then goes through
 * SplitChosenPath. With the hook flag set, data also flows while the dialog is open: the system
 * calls the hook procedure, and SelectionHook sends each newly selected path to the owner window.
 */
#include "fileservices/win32/SelectFileDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fileservices/core/PathRoot.h"
#include "fileservices/core/TextCopy.h"

namespace kv::fileservices {

namespace {

constexpr std::size_t kOutputSize = kMaxPath + 1;

// kSelectConfirmOrMustExist depends on kSelectNoDirectoryCheck. Without the latter, the path must
// exist and overwriting is confirmed; with it, the file itself must exist and there is no
// overwrite question.
DWORD DialogFlags(std::uint32_t flags, const DialogHook& hook) {
    DWORD result = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!(flags & kSelectNoDirectoryCheck)) {
        result |= OFN_PATHMUSTEXIST;
        if (flags & kSelectConfirmOrMustExist) result |= OFN_OVERWRITEPROMPT;
    } else if (flags & kSelectConfirmOrMustExist) {
        result |= OFN_FILEMUSTEXIST;
    }
    // The selection-change notification exists only in the explorer-style dialog.
    if (flags & kSelectHook) {
        result |= OFN_ENABLEHOOK | OFN_EXPLORER;
        if (hook.templateName) result |= OFN_ENABLETEMPLATE;
    }
    return result;
}

bool EqualNoCase(const std::string& a, const char* b) {
    return b && lstrcmpiA(a.c_str(), b) == 0;
}

// The caller's file name, without its directory when that is the dialog's directory anyway.
void InitialFileName(const char* fileName, const char* directory, char* buffer) {
    // The buffer must hold kOutputSize characters. With the directory "C:\Docs", "C:\Docs\a.txt"
    // becomes "a.txt". The part before the last backslash is compared without that backslash, so
    // the directory "C:\Docs\" does not match and the full path stays.
    CopyText(buffer, kOutputSize, fileName ? fileName : "");
    char* slash = std::strrchr(buffer, '\\');
    if (slash && EqualNoCase(std::string(buffer, slash), directory)) {
        // Source and target overlap, which rules out a plain copy; the extra 1 moves the ending 0
        // along.
        std::memmove(buffer, slash + 1, std::strlen(slash + 1) + 1);
    }
}

// The system wants the filter entries separated by 0 bytes; the caller's text stays as it is.
std::string SystemFilter(const char* filter) {
    std::string list = filter ? filter : "";
    for (char& c : list) {
        if (c == '\n') c = '\0';
    }
    // The list must end in an empty entry. Two 0 bytes ensure that even when the text lacks its
    // last line break: "Text\n*.txt" becomes Text, 0, *.txt, 0, 0.
    list.append(2, '\0');
    return list;
}

// The instance tells the system where to look up a dialog template. GetModuleHandleA does not load
// anything, so a named module must already be in the process.
HINSTANCE DialogInstance(const char* moduleName, HWND owner) {
    if (!owner) return nullptr;
    if (moduleName) return GetModuleHandleA(moduleName);
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
}

}  // namespace

UINT_PTR CALLBACK SelectionHook(HWND dialogChild, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notify->hdr.code == CDN_SELCHANGE) {
        std::vector<char> path(kOutputSize, '\0');
        // An explorer-style dialog runs the hook in a child window, so the path has to be asked of
        // the parent. The limit is one less than the buffer, which leaves the last byte for the
        // ending 0.
        SendMessageA(GetParent(dialogChild), CDM_GETFILEPATH, kMaxPath,
                     reinterpret_cast<LPARAM>(path.data()));
        path[kMaxPath] = '\0';
        // SendMessageA returns only after the owner has handled the message. The text is valid
        // just that long, so the owner must copy what it wants to keep.
        SendMessageA(notify->lpOFN->hwndOwner, kSelectionChangedMessage, std::strlen(path.data()),
                     reinterpret_cast<LPARAM>(path.data()));
        std::fill(path.begin(), path.end(), '\0');
    }
    return 1;
}

SelectFileResult SelectFile(const SelectFileRequest& request) {
    // Inputs are copied first: the caller's outputs may be the same buffers.
    const std::string initialDirectory = request.directory ? request.directory : "";
    const std::string extension = request.defaultExtension ? request.defaultExtension : "";
    const std::string systemFilter = SystemFilter(request.filter);
    char chosen[kOutputSize];
    InitialFileName(request.fileName, request.directory, chosen);

    // The structure holds plain pointers into the local strings and the chosen buffer, so those
    // must live until the dialog has returned.
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    // Gives the active window of the calling thread only. It may be null; the dialog then has no
    // owner and DialogInstance yields null.
    dialog.hwndOwner = GetActiveWindow();
    dialog.hInstance = DialogInstance(request.moduleName, dialog.hwndOwner);
    // The test looks at the caller's text because systemFilter is never empty: it has at least its
    // two closing 0 bytes.
    dialog.lpstrFilter = (request.filter && *request.filter) ? systemFilter.c_str() : nullptr;
    dialog.nFilterIndex = FilterIndex(request.filter, request.defaultExtension);
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrInitialDir =
        request.directory ? DialogDirectory(initialDirectory.c_str()) : nullptr;
    dialog.lpstrTitle = request.title;
    dialog.lpstrDefExt =
        request.defaultExtension ? DialogExtension(request.filter, extension.c_str()) : nullptr;
    dialog.Flags = DialogFlags(request.flags, request.hook);
    if (request.flags & kSelectHook) {
        dialog.lpfnHook = request.hook.procedure;
        dialog.lpTemplateName = request.hook.templateName;
    }

    SelectFileResult result;
    result.chosen = (request.flags & kSelectSave) ? GetSaveFileNameA(&dialog) != 0
                                                  : GetOpenFileNameA(&dialog) != 0;
    if (!result.chosen) {
        // Must be read before another common dialog runs, as it reports on the latest one. It is 0
        // when the user cancelled.
        result.dialogError = CommDlgExtendedError();
        return result;
    }
    chosen[kMaxPath] = '\0';
    result.path = SplitChosenPath(chosen, request.flags);
    return result;
}

}  // namespace kv::fileservices
