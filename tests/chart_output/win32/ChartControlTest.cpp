// A host control that shows a chart: drawn into the bitmap of its device context, its picture and
// window procedure given back at detach, and safe when the control or its bitmap is missing.
#include "OutputFixture.h"
#include "chart/model/Output.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"

namespace kv::chart::test {
namespace {

// One flat colour fills the whole picture, so a pixel that differs from it has been drawn on.
constexpr COLORREF kPicture = RGB(0, 0, 200);

// The host's picture control: a static window and a memory context holding its picture.
struct HostControl {
    explicit HostControl(HWND parent, int width = 320, int height = 240) {
        // The window is 200 by 100 while the bitmap is 320 by 240 by default, so a drawing
        // rectangle taken from the window instead of the bitmap would show up in the tests.
        window = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 5, 200, 100, parent,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        // A fresh memory context holds a 1 x 1 monochrome bitmap, so a 32-bit one of the wanted
        // size has to be made and selected before the fill.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        previous = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(kPicture);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~HostControl() {
        // The order matters: GDI does not delete a bitmap that is still selected in a context, so
        // the earlier one goes back in first.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
        // A test may have destroyed the window already, or its parent may have taken it along.
        if (IsWindow(window)) DestroyWindow(window);
    }
    int PictureChanged() const {
        int changed = 0;
        // Every second pixel in both directions is read, 160 * 120 = 19200 samples. The bounds are
        // the default bitmap size, so this count fits only a control made with that size.
        for (int y = 0; y < 240; y += 2)
            for (int x = 0; x < 320; x += 2) changed += GetPixel(dc, x, y) != kPicture;
        return changed;
    }
    WNDPROC Procedure() const {
        return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    }
    HWND window = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

void ShowInControl(Chart& chart, const HostControl& control) {
    // The context is the thing drawn on and the window goes along as the control it belongs to.
    // The drawing itself comes with Refresh.
    chart.SetDestination(reinterpret_cast<Handle>(control.dc), kTargetControl,
                         reinterpret_cast<Handle>(control.window), nullptr);
    chart.Refresh();
}

using ChartControl = OutputTest;

TEST_F(ChartControl, DrawsIntoTheBitmapAndGivesPictureAndProcedureBack) {
    HostControl control(owner);
    const WNDPROC own = control.Procedure();
    Chart& chart = MakeChart("A");
    // This clears what the window still had to repaint, so the update region found after the
    // drawing can only come from the chart.
    ValidateRect(control.window, nullptr);
    ShowInControl(chart, control);
    // The 320 by 240 bitmap less one pixel on each side gives 1, 1, 319, 239.
    EXPECT_EQ(DrawingRectOf(chart), (Rect{1, 1, 319, 239}));
    EXPECT_GT(control.PictureChanged(), 200) << "the chart is drawn into the control's bitmap";
    EXPECT_EQ(GetPixel(control.dc, 0, 0), kPicture) << "the one-pixel margin is left alone";
    RECT update{};
    EXPECT_TRUE(GetUpdateRect(control.window, &update, FALSE)) << "the control is invalidated";
    EXPECT_EQ(control.Procedure(), NewKVWndProcWhenkUse);
    EXPECT_EQ(ChartOfWindow(control.window), &chart);

    DetachDestination(chart);  // what grClearPict does
    EXPECT_EQ(control.PictureChanged(), 0);
    EXPECT_EQ(control.Procedure(), own);
    EXPECT_EQ(ChartOfWindow(control.window), nullptr);
    EXPECT_EQ(chart.current.targetKind, kTargetNone);
}

TEST_F(ChartControl, TwoChartsInTurnInstallTheProcedureOnce) {
    HostControl control(owner);
    const WNDPROC own = control.Procedure();
    Chart& first = MakeChart("A");
    Chart& second = MakeChart("B");
    ShowInControl(first, control);
    ShowInControl(second, control);
    EXPECT_EQ(control.Procedure(), NewKVWndProcWhenkUse);
    // The second chart hands messages on to the control's own procedure, not to itself.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(second.current.savedWndProc), own);
    EXPECT_EQ(ChartOfWindow(control.window), &second);
    // The text has to pass through the installed procedure to the static control's own one. If the
    // second chart had saved the installed procedure as the one to call next, this message would
    // go round without end.
    SendMessageA(control.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("still works"));
    char text[32] = {};
    GetWindowTextA(control.window, text, sizeof text);
    EXPECT_STREQ(text, "still works");

    // Detaching the second chart already restores the control's procedure, and the later detach of
    // the first must leave it so. The picture is compared only after both, when the first chart
    // has put back what it saved before either drawing.
    DetachDestination(second);
    EXPECT_EQ(control.Procedure(), own);
    DetachDestination(first);
    EXPECT_EQ(control.Procedure(), own);
    EXPECT_EQ(control.PictureChanged(), 0) << "the first chart's saved picture is the original";
}

TEST_F(ChartControl, ADestroyedControlDetachesItsChart) {
    // Held by pointer so that the context and bitmap can be released in the middle of the test
    // while the chart lives on.
    auto control = std::make_unique<HostControl>(owner);
    Chart& chart = MakeChart("A");
    ShowInControl(chart, *control);
    // DestroyWindow sends its messages before it returns, so the detach has happened by the next
    // line without pumping. The context and bitmap still exist here, which lets the restored
    // picture be checked.
    DestroyWindow(control->window);
    EXPECT_EQ(chart.current.targetKind, kTargetNone);
    EXPECT_EQ(control->PictureChanged(), 0);
    control.reset();
    chart.Refresh();  // the pending destination names a control and a context that are gone
    DetachDestination(chart);
    EXPECT_EQ(chart.current.targetKind, kTargetNone);
}

TEST_F(ChartControl, AControlWithoutBitmapOrWindowIsHarmless) {
    HDC bare = CreateCompatibleDC(nullptr);  // holds only the default 1 x 1 bitmap
    HWND window = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, owner, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    Chart& chart = MakeChart("A");
    const int before = GdiObjectCount();
    if (before < 0) GTEST_SKIP() << "this system does not show its GDI object count";
    // Three rounds of attach, draw and detach have to end at the starting count; an object left
    // over by each round would raise it by three.
    for (int i = 0; i < 3; ++i) {
        chart.SetDestination(reinterpret_cast<Handle>(bare), kTargetControl,
                             reinterpret_cast<Handle>(window), nullptr);
        chart.Refresh();
        DetachDestination(chart);
    }
    DestroyWindow(window);
    chart.SetDestination(reinterpret_cast<Handle>(bare), kTargetControl,
                         reinterpret_cast<Handle>(window), nullptr);
    chart.Refresh();  // the control is gone
    DetachDestination(chart);
    EXPECT_EQ(GdiObjectCount(), before);
    DeleteDC(bare);
}

// A copy that fails the way BitBlt does on a context it cannot read.
BOOL WINAPI CopyRefused(HDC, int, int, int, int, HDC, int, int, DWORD) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

TEST_F(ChartControl, APictureThatCannotBeCopiedLeavesNoBitmapBehind) {
    HostControl control(owner);
    const int before = GdiObjectCount();
    if (before < 0) GTEST_SKIP() << "this system does not show its GDI object count";
    // The copy function is a parameter, so the failure comes at the copy itself, when the bitmap
    // for it has been made. The result 0 tells the caller that there is no saved picture.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SavePicture(control.dc, CopyRefused), 0u);
    EXPECT_EQ(GdiObjectCount(), before) << "the bitmap made for the copy is deleted";
    // The control's own bitmap must still be selected, not the one made for the copy.
    EXPECT_EQ(GetCurrentObject(control.dc, OBJ_BITMAP), control.bitmap);
}

TEST_F(ChartControl, RightButtonWithTheMenuOffIsSwallowed) {
    HostControl control(owner);
    Chart& chart = MakeChart("A");
    ShowInControl(chart, control);
    chart.SetMenuEnabled(0);
    // The hook has to be in place before the click: a menu would run its own loop inside
    // SendMessageA, and only the closer would end it.
    MenuCloser closer;
    EXPECT_EQ(SendMessageA(control.window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10)), 0);
    EXPECT_FALSE(closer.Opened());
    DetachDestination(chart);
}

}  // namespace
}  // namespace kv::chart::test
