// The common dialogs and the list view, which the lean Windows header leaves out; they must come
// after it.
#pragma once

// clang-format off
#include "platform/win32/KvWindows.h"
#include <commctrl.h>
#include <commdlg.h>
// clang-format on
