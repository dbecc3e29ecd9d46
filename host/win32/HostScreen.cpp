#include "host/HostScreen.h"

#include "host/win32/Picture.h"
#include "platform/win32/KvWindows.h"

namespace kvhost {
namespace {

// Where the common file dialogs take the file name: the edit box edt1 of the old style, or the
// combo box cmb13 that explorer-style dialogs (Wine's among them) have instead.
constexpr int kFileNameBoxes[] = {1152, 1148};
constexpr UINT kSettleMs = 150;  // lets the dialog finish setting itself up

// The dialog a menu command opens runs its own message loop inside SendMessage: a hook sees it
// become active and a timer, run by that loop, fills it in and closes it.
struct DialogFill {
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    std::string fileName;
    bool noFileNameBox = false;
};
DialogFill* gFill = nullptr;

bool FillFileName(HWND dialog, const std::string& fileName) {
    for (int box : kFileNameBoxes) {
        if (GetDlgItem(dialog, box) != nullptr)
            return SetDlgItemTextA(dialog, box, fileName.c_str());
    }
    return false;
}

void CALLBACK FillDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (gFill == nullptr || gFill->dialog == nullptr) return;
    bool confirm = false;
    if (!gFill->fileName.empty()) {
        confirm = FillFileName(gFill->dialog, gFill->fileName);
        gFill->noFileNameBox = !confirm;
    }
    PostMessageA(gFill->dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
}

LRESULT CALLBACK WatchDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && gFill != nullptr && gFill->dialog == nullptr) {
        char name[16] = {};
        HWND window = reinterpret_cast<HWND>(wParam);
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpA(name, "#32770") == 0) {
            gFill->dialog = window;
            SetTimer(nullptr, 0, kSettleMs, FillDialog);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

HWND AsWindow(std::uintptr_t window, std::string& error) {
    HWND handle = reinterpret_cast<HWND>(window);
    if (handle == nullptr || !IsWindow(handle)) {
        error = "no such window";
        return nullptr;
    }
    return handle;
}

}  // namespace

std::uintptr_t FindTopWindow(const std::string& title) {
    return reinterpret_cast<std::uintptr_t>(FindWindowA(nullptr, title.c_str()));
}

bool CaptureToBmp(std::uintptr_t window, const std::string& path, std::string& error) {
    HWND handle = AsWindow(window, error);
    if (handle == nullptr) return false;
    const Picture picture = CaptureClient(handle);
    if (picture.Empty() || !SavePicture(picture, path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReplayToBmp(const std::string& metafile, const std::string& path, std::string& error) {
    Bounds bounds;
    const Picture picture = ReplayMetafile(metafile, 0, bounds);
    if (picture.Empty()) {
        error = metafile + " is not a placeable metafile";
        return false;
    }
    if (!SavePicture(picture, path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ChooseMenuCommand(std::uintptr_t window, int id, const std::string& fileName,
                       std::string& error) {
    HWND handle = AsWindow(window, error);
    if (handle == nullptr) return false;
    DialogFill fill;
    fill.fileName = fileName;
    fill.hook = SetWindowsHookExA(WH_CBT, WatchDialogs, nullptr, GetCurrentThreadId());
    gFill = &fill;
    SendMessageA(handle, WM_COMMAND, static_cast<WPARAM>(id), 0);
    gFill = nullptr;
    UnhookWindowsHookEx(fill.hook);
    if (fill.fileName.empty()) return true;
    if (fill.dialog == nullptr) {
        error = "menu command " + std::to_string(id) + " opened no dialog for the file name";
        return false;
    }
    if (fill.noFileNameBox) {
        error = "the dialog has no file name box (control 1152 or 1148); it was cancelled";
        return false;
    }
    return true;
}

}  // namespace kvhost
