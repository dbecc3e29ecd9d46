// The one door to <windows.h>: every win32 source includes this header instead, so that all of
// them see the same build settings.
#pragma once

#ifndef _WIN32
#error "KvWindows.h is for the win32 target only"
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef STRICT
#define STRICT
#endif

#include <windows.h>
