// The file layer's select-file operation: the system's open or save dialog with the host's flags
// and filter text. KV551FIC exports it as WF_bSelectFile; the chart's save dialog uses it with a
// hook and a dialog template of its own.
#pragma once

#include <cstdint>

#include "fileservices/core/ShellText.h"
#include "platform/win32/Shell.h"

namespace kv::fileservices {

// Sent to the dialog's owner at every change of selection (flag 8): the path's length as wParam,
// the path as lParam.
inline constexpr UINT kSelectionChangedMessage = 1624;

// The hook procedure of flag 8: reports every selection to the owner and answers 1 to every
// notification, 0 to every other message. A caller's own procedure passes it what it leaves.
UINT_PTR CALLBACK SelectionHook(HWND dialogChild, UINT message, WPARAM wParam, LPARAM lParam);

// What flag 8 installs. With a template name the explorer-style dialog also shows that dialog
// template, taken from the dialog's instance handle, and the procedure runs in it.
struct DialogHook {
    LPOFNHOOKPROC procedure = SelectionHook;
    const char* templateName = nullptr;
};

struct SelectFileRequest {
    const char* moduleName = nullptr;  // module of the dialog's instance; null: the owner's
    const char* directory = nullptr;   // initial directory
    const char* filter = nullptr;      // "description\npatterns\n" entries
    const char* fileName = nullptr;    // initial file name
    const char* title = nullptr;
    const char* defaultExtension = nullptr;
    std::uint32_t flags = 0;  // SelectFileFlag values
    DialogHook hook;          // used with flag 8 only
};

struct SelectFileResult {
    bool chosen = false;
    DWORD dialogError = 0;  // when not chosen: 0 for a cancel, else the dialog's extended error
    ChosenPath path;        // when chosen
};

SelectFileResult SelectFile(const SelectFileRequest& request);

}  // namespace kv::fileservices
