// The chart's own window: the class "ZRT_Graphe", its creation, and its window procedure.
#include "chart/model/Chart.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/PopupMenu.h"
#include "platform/Boundary.h"

namespace kv::chart {

bool RegisterChartWindowClass(HINSTANCE instance) {
    WNDCLASSA known{};
    if (GetClassInfoA(instance, kChartWindowClass, &known)) return true;
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kChartWindowClass;
    return RegisterClassA(&wc) != 0;
}

void AttachWindow(Chart& chart, HWND owner) {
    DisplaySettings& current = chart.current;
    current.target = 0;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(chart.instance);
    // An owner that is gone would make the creation fail; the chart then opens on its own.
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    if (!RegisterChartWindowClass(instance)) return;
    const Rect& r = current.windowRect;
    const bool systemPlace = r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
    HWND window = CreateWindowExA(
        0, kChartWindowClass, current.targetName.Text(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        systemPlace ? CW_USEDEFAULT : r.left, systemPlace ? CW_USEDEFAULT : r.top,
        systemPlace ? CW_USEDEFAULT : r.right - r.left,
        systemPlace ? CW_USEDEFAULT : r.bottom - r.top, owner, nullptr, instance, nullptr);
    if (window == nullptr) return;
    current.target = reinterpret_cast<Handle>(window);
    SetChartLink(window, &chart);
}

}  // namespace kv::chart

using kv::chart::Chart;
using kv::chart::ChartOfWindow;

namespace {

// The window whose background its class's white brush erased within the paint under way on this
// thread (BeginPaint sends the erase before it returns).
thread_local HWND erasedWhite = nullptr;

LRESULT EraseChartWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT erased = DefWindowProcA(window, message, wParam, lParam);
    const auto brush = reinterpret_cast<HGDIOBJ>(GetClassLongPtrA(window, GCLP_HBRBACKGROUND));
    if (erased != 0 && brush == GetStockObject(WHITE_BRUSH)) erasedWhite = window;
    return erased;
}

LRESULT PaintChartWindow(HWND window) {
    PAINTSTRUCT paint;
    erasedWhite = nullptr;
    HDC dc = BeginPaint(window, &paint);
    // A repaint without an erase (the invalidation asked for none) draws over what the window
    // shows, as GDI does.
    const auto backdrop =
        erasedWhite == window ? kv::chart::Backdrop::White : kv::chart::Backdrop::Kept;
    erasedWhite = nullptr;
    Chart* chart = ChartOfWindow(window);
    if (chart != nullptr && dc != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        const kv::chart::Rect rect{client.left + 1, client.top + 1, client.right - 1,
                                   client.bottom - 1};
        kv::chart::DrawOnDevice(*chart, dc, rect, kv::chart::SurfaceKind::Window, backdrop);
    }
    EndPaint(window, &paint);
    return 0;
}

void ForgetChartWindow(HWND window) {
    Chart* chart = ChartOfWindow(window);
    if (chart != nullptr && chart->current.target == reinterpret_cast<kv::chart::Handle>(window))
        chart->current.target = 0;
    kv::chart::RemoveChartLink(window, nullptr);
}

LRESULT HandleChartWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return PaintChartWindow(window);
        case WM_ERASEBKGND:
            return EraseChartWindow(window, message, wParam, lParam);
        case WM_DESTROY:
            ForgetChartWindow(window);
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_COMMAND:
            kv::chart::HandleMenuCommand(window, wParam);
            return 0;
        case WM_RBUTTONDOWN: {
            Chart* chart = ChartOfWindow(window);
            if (chart != nullptr && chart->menuEnabled != 0)
                kv::chart::ShowPopupMenu(*chart, window, static_cast<short>(LOWORD(lParam)),
                                         static_cast<short>(HIWORD(lParam)));
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

extern "C" LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // No C++ exception may unwind into the system's message dispatch.
    return kv::platform::GuardBoundary<LRESULT>(
        0, [&] { return HandleChartWindowMessage(window, message, wParam, lParam); });
}
