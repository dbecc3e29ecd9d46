// The Windows version class, the size of a text in the menu font, and help files.
#include "fileservices/FileServices.h"
#include "fileservices/win32/PathRules.h"
#include "platform/win32/Handles.h"

using namespace kv::fileservices;
using kv::platform::GdiObject;
using kv::platform::SelectionGuard;
using kv::platform::WindowDC;

namespace {

HFONT CreateMenuFont() {
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // Systems older than the structure's last field want it without that field.
        metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
        if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
            return nullptr;
        }
    }
    return CreateFontIndirectA(&metrics.lfMenuFont);
}

}  // namespace

extern "C" {

std::int32_t KV_STDCALL WF_eGetWindowsVersion(void) {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return 0;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) {
        return version.dwMinorVersion < 10 ? 2 : 3;
    }
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return version.dwMajorVersion == 3 ? 4 : 5;
    return 0;
}

WfBool KV_STDCALL WF_bTailleMenu(const char* text, std::int16_t* outWidth,
                                 std::int16_t* outHeight) {
    WindowDC screen(nullptr);
    RECT bounds = {0, 0, 0, 0};
    if (screen.get() && text) {
        GdiObject<HFONT> font(CreateMenuFont());
        SelectionGuard select(screen.get(), font.get());
        // Measured as one line with its '&' prefixes, the way a menu shows it. No vertical
        // centring: centred in an empty rectangle, the measured box loses half its height.
        DrawTextA(screen.get(), text, -1, &bounds, DT_CALCRECT | DT_SINGLELINE);
    }
    if (outWidth) *outWidth = static_cast<std::int16_t>(bounds.right - bounds.left);
    if (outHeight) *outHeight = static_cast<std::int16_t>(bounds.bottom - bounds.top);
    return 1;
}

WfBool KV_STDCALL WF_bWinHelp(void* window, const char* helpFile, std::uint32_t command,
                              std::uintptr_t data) {
    return RecordOutcome(WinHelpA(static_cast<HWND>(window), helpFile, command, data));
}

}  // extern "C"
