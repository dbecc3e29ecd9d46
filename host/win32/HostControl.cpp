#include "host/HostControl.h"

#include <optional>
#include <utility>

#include "platform/win32/Handles.h"

namespace kvhost {
namespace {

constexpr char kFrameClass[] = "KvHostFrame";
constexpr char kPictureClass[] = "KvHostPicture";
constexpr int kMargin = 10;  // between the frame's client edge and the control

// The control paints the picture of its device context; a component that shows something in it
// subclasses it and still lets this procedure paint.
LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return 1;  // the picture covers the whole control
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    HDC screen = BeginPaint(window, &paint);
    HDC picture = reinterpret_cast<HDC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const RECT& r = paint.rcPaint;
    if (picture != nullptr)
        BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, picture, r.left, r.top,
               SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

void RegisterClasses(HINSTANCE instance) {
    WNDCLASSA known{};
    if (GetClassInfoA(instance, kPictureClass, &known)) return;
    WNDCLASSA frame{};
    frame.lpfnWndProc = DefWindowProcA;
    frame.hInstance = instance;
    frame.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    frame.lpszClassName = kFrameClass;
    RegisterClassA(&frame);
    WNDCLASSA picture = frame;
    picture.lpfnWndProc = PictureProc;
    picture.hbrBackground = nullptr;
    picture.lpszClassName = kPictureClass;
    RegisterClassA(&picture);
}

RECT FrameFor(int width, int height) {
    RECT frame{0, 0, width + 2 * kMargin, height + 2 * kMargin};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return frame;
}

}  // namespace

struct HostControl::Parts {
    HWND frame = nullptr;
    HWND control = nullptr;
    // Gone in reverse order: the context's own bitmap is selected back, then the context is
    // deleted, then the bitmap it no longer holds.
    kv::platform::GdiObject<HBITMAP> bitmap;
    kv::platform::OwnedDC picture;
    std::optional<kv::platform::SelectionGuard> selected;  // bitmap in picture

    ~Parts() {
        if (IsWindow(frame)) DestroyWindow(frame);  // takes the control with it
    }

    // A white picture of the screen's depth, as a host keeps one for its control.
    void NewPicture(int width, int height) {
        kv::platform::GdiObject<HBITMAP> fresh(
            CreateCompatibleBitmap(kv::platform::WindowDC(nullptr).get(), width, height));
        if (!fresh) return;
        selected.reset();  // the context's own bitmap is back in it
        selected.emplace(picture.get(), fresh.get());
        bitmap = std::move(fresh);  // the one it replaces is no longer selected
        PatBlt(picture.get(), 0, 0, width, height, WHITENESS);
    }

    bool Create(int width, int height) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        RegisterClasses(instance);
        const RECT size = FrameFor(width, height);
        frame = CreateWindowExA(0, kFrameClass, "kvhost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                size.right - size.left, size.bottom - size.top, nullptr, nullptr,
                                instance, nullptr);
        control = CreateWindowExA(0, kPictureClass, "", WS_CHILD | WS_VISIBLE, kMargin, kMargin,
                                  width, height, frame, nullptr, instance, nullptr);
        picture.reset(CreateCompatibleDC(nullptr));
        if (frame == nullptr || control == nullptr || !picture) return false;
        SetWindowLongPtrA(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture.get()));
        return true;
    }

    void Resize(int width, int height) {
        NewPicture(width, height);
        const RECT size = FrameFor(width, height);
        SetWindowPos(frame, nullptr, 0, 0, size.right - size.left, size.bottom - size.top,
                     SWP_NOMOVE | SWP_NOZORDER);
        SetWindowPos(control, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        InvalidateRect(control, nullptr, FALSE);
    }
};

HostControl::HostControl() = default;
HostControl::~HostControl() = default;

bool HostControl::Show(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (parts_ == nullptr) {
        auto parts = std::make_unique<Parts>();
        if (!parts->Create(width, height)) return false;
        parts_ = std::move(parts);
    }
    parts_->Resize(width, height);
    return static_cast<bool>(parts_->bitmap);
}

KvHostWord HostControl::DeviceContextWord() const {
    return parts_ ? reinterpret_cast<KvHostWord>(parts_->picture.get()) : 0;
}

KvHostWord HostControl::WindowWord() const {
    return parts_ ? reinterpret_cast<KvHostWord>(parts_->control) : 0;
}

}  // namespace kvhost
