// Closes the dialog boxes (class #32770) that the calling thread opens, as soon as they become
// active, and remembers their captions and texts. A thread WH_CBT hook sees HCBT_ACTIVATE before
// the box waits for the user.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/KvWindows.h"

namespace kvtest {

class ModalCloser {
public:
    ModalCloser() {
        instance_ = this;
        hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
    }
    ~ModalCloser() {
        if (hook_) UnhookWindowsHookEx(hook_);
        instance_ = nullptr;
    }
    ModalCloser(const ModalCloser&) = delete;
    ModalCloser& operator=(const ModalCloser&) = delete;

    bool Installed() const { return hook_ != nullptr; }
    std::vector<std::string> captions;
    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && instance_ != nullptr)
            instance_->Seen(reinterpret_cast<HWND>(wParam));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    void Seen(HWND window) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::string(name) != "#32770") return;
        char text[2048] = {};
        GetWindowTextA(window, text, sizeof text);
        captions.emplace_back(text);
        text[0] = '\0';
        // A message box keeps its text in the static control 0xFFFF.
        GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        texts.emplace_back(text);
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }

    static inline ModalCloser* instance_ = nullptr;
    HHOOK hook_ = nullptr;
};

}  // namespace kvtest
