// The open/save file dialog with the host's flags, filter text and split outputs.
#include "platform/win32/KvWindows.h"
// After KvWindows.h: the common dialogs that the lean build leaves out.
#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/PathRoot.h"
#include "fileservices/core/ShellText.h"
#include "fileservices/core/TextCopy.h"

using namespace kv::fileservices;

namespace {

enum : std::uint32_t {
    kSave = 0x01,
    kNoDirectoryCheck = 0x02,
    kConfirmOrMustExist = 0x04,
    kHook = 0x08,
    kFullPathIsName = 0x10,
    kFullPathIsNameAndExtension = 0x20,
};

// The owner is told of every selection with this message: length as wParam, path as lParam.
constexpr UINT kSelectionMessage = 1624;
constexpr std::size_t kOutputSize = kMaxPath + 1;

UINT_PTR CALLBACK SelectionHook(HWND dialogChild, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (notify->hdr.code == CDN_SELCHANGE) {
        std::vector<char> path(kOutputSize, '\0');
        SendMessageA(GetParent(dialogChild), CDM_GETFILEPATH, kMaxPath,
                     reinterpret_cast<LPARAM>(path.data()));
        path[kMaxPath] = '\0';
        SendMessageA(notify->lpOFN->hwndOwner, kSelectionMessage, std::strlen(path.data()),
                     reinterpret_cast<LPARAM>(path.data()));
        std::fill(path.begin(), path.end(), '\0');
    }
    return 1;
}

DWORD DialogFlags(std::uint32_t flags) {
    DWORD result = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!(flags & kNoDirectoryCheck)) {
        result |= OFN_PATHMUSTEXIST;
        if (flags & kConfirmOrMustExist) result |= OFN_OVERWRITEPROMPT;
    } else if (flags & kConfirmOrMustExist) {
        result |= OFN_FILEMUSTEXIST;
    }
    // The selection-change notification exists only in the explorer-style dialog.
    if (flags & kHook) result |= OFN_ENABLEHOOK | OFN_EXPLORER;
    return result;
}

bool EqualNoCase(const std::string& a, const char* b) {
    return b && lstrcmpiA(a.c_str(), b) == 0;
}

// The caller's file name, without its directory when that is the dialog's directory anyway.
void InitialFileName(const char* fileName, const char* directory, char* buffer) {
    CopyText(buffer, kOutputSize, fileName ? fileName : "");
    char* slash = std::strrchr(buffer, '\\');
    if (slash && EqualNoCase(std::string(buffer, slash), directory)) {
        std::memmove(buffer, slash + 1, std::strlen(slash + 1) + 1);
    }
}

// The system wants the filter entries separated by 0 bytes; the caller's text stays as it is.
std::string SystemFilter(const char* filter) {
    std::string list = filter ? filter : "";
    for (char& c : list) {
        if (c == '\n') c = '\0';
    }
    list.append(2, '\0');
    return list;
}

struct Outputs {
    char* directory;
    char* fileName;
    char* defaultExtension;
    char* fullPath;
};

void ClearOutputs(const Outputs& out) {
    for (char* text : {out.directory, out.fileName, out.defaultExtension, out.fullPath}) {
        if (text) text[0] = '\0';
    }
}

void WriteOutputs(const std::string& chosen, std::uint32_t flags, const Outputs& out) {
    const ChosenPath parts = SplitChosenPath(chosen);
    std::string full = chosen;
    if (flags & kFullPathIsName) full = parts.name;
    if (flags & kFullPathIsNameAndExtension) full = parts.name + "." + parts.extension;
    CopyText(out.fullPath, kOutputSize, full.c_str());
    CopyText(out.fileName, kOutputSize, parts.name.c_str());
    CopyText(out.directory, kOutputSize, parts.directory.c_str());
    CopyText(out.defaultExtension, kOutputSize, parts.extension.c_str());
}

HINSTANCE DialogInstance(const char* moduleName, HWND owner) {
    if (!owner) return nullptr;
    if (moduleName) return GetModuleHandleA(moduleName);
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(owner, GWLP_HINSTANCE));
}

WfBool SelectFile(const char* moduleName, char* directory, const char* filter, char* fileName,
                  const char* title, char* defaultExtension, std::uint32_t flags, char* fullPath) {
    const Outputs out = {directory, fileName, defaultExtension, fullPath};
    // Inputs are copied first: the dialog writes the outputs, which may be the same buffers.
    const std::string initialDirectory = directory ? directory : "";
    const std::string extension = defaultExtension ? defaultExtension : "";
    const std::string systemFilter = SystemFilter(filter);
    char chosen[kOutputSize];
    InitialFileName(fileName, directory, chosen);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.hInstance = DialogInstance(moduleName, dialog.hwndOwner);
    dialog.lpstrFilter = (filter && *filter) ? systemFilter.c_str() : nullptr;
    dialog.nFilterIndex = FilterIndex(filter, defaultExtension);
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = kMaxPath;
    dialog.lpstrInitialDir = directory ? DialogDirectory(initialDirectory.c_str()) : nullptr;
    dialog.lpstrTitle = title;
    dialog.lpstrDefExt = defaultExtension ? DialogExtension(filter, extension.c_str()) : nullptr;
    dialog.Flags = DialogFlags(flags);
    if (flags & kHook) dialog.lpfnHook = SelectionHook;

    const BOOL ok = (flags & kSave) ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (!ok) {
        // The dialog's own error numbers mean nothing to the host; a cancel says so, anything
        // else is a failure of the dialog.
        RecordError(CommDlgExtendedError() == 0 ? ERROR_CANCELLED : ERROR_GEN_FAILURE);
        ClearOutputs(out);
        return 0;
    }
    chosen[kMaxPath] = '\0';
    WriteOutputs(chosen, flags, out);
    ClearError();
    return 1;
}

}  // namespace

extern "C" WfBool KV_STDCALL WF_bSelectFile(const char* moduleName, char* directory,
                                            const char* filter, char* fileName, const char* title,
                                            char* defaultExtension, std::uint32_t flags,
                                            char* fullPath) {
    return Guarded<WfBool>(0, [&] {
        return SelectFile(moduleName, directory, filter, fileName, title, defaultExtension, flags,
                          fullPath);
    });
}
