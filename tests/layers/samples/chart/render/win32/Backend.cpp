// Platform code inside the portable renderer.
#include "platform/win32/KvWindows.h"
