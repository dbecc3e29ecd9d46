// The chart's part of the file layer's select-file dialog: dialog template 101 and a hook that,
// besides telling the owner of every selection, selects in the list the file whose name is typed
// in the file name box. Given to the dialog as its hook; installed when the caller sets flag 8.
#pragma once

#include "fileservices/win32/SelectFileDialog.h"

namespace kv::chart {

// Message the hook posts to its dialog once it has started, to select the file named in the
// file name box in the dialog's list.
inline constexpr unsigned kSelectInListMessage = 1524;
// Dialog template of the hook's explorer-style dialog, in the component's resources.
inline constexpr int kSelectFileTemplate = 101;

UINT_PTR CALLBACK SelectInListHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

inline fileservices::DialogHook ChartDialogHook() {
    return fileservices::DialogHook{SelectInListHook, MAKEINTRESOURCEA(kSelectFileTemplate)};
}

}  // namespace kv::chart
