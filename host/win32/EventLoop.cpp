/*
 * Waits for the given time while dispatching the calling thread's window messages, so its windows
 * keep responding.
 */
#include "host/EventLoop.h"

#include "platform/win32/KvWindows.h"

namespace kvhost {

void RunEventsFor(int milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays correct when the tick count wraps to zero.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= static_cast<DWORD>(milliseconds)) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace kvhost
