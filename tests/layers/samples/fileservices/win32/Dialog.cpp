// Breach: a system header that platform/win32/Shell.h wraps, included directly.
#include "platform/win32/KvWindows.h"
#include <commdlg.h>
