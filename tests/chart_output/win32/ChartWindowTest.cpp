// The chart's own window: created by the first drawing, redrawn by the next ones, re-created
// where the user left it, re-created after it was closed, and never drawn outside itself.
#include "OutputFixture.h"
#include "chart/model/Output.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/Destinations.h"

namespace kv::chart::test {
namespace {

BOOL CALLBACK CountIfChartWindow(HWND window, LPARAM counter) {
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    // The counter's address travels through the LPARAM. Returning TRUE keeps the enumeration going
    // after a match, so duplicates are counted too.
    if (lstrcmpA(name, "ZRT_Graphe") == 0) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int CountChartWindows() {
    int count = 0;
    // EnumWindows lists top-level windows, and an owned chart window is one of them. It covers the
    // whole desktop, so a window of the same class in another process would count as well.
    EnumWindows(CountIfChartWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

using ChartWindow = OutputTest;

TEST_F(ChartWindow, FirstDrawMakesOneOwnedTitledWindowAndTheNextOnlyRedraws) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Mon graphe");
    ASSERT_TRUE(IsWindow(window));
    char className[32] = {}, title[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(className, "ZRT_Graphe");
    EXPECT_STREQ(title, "Mon graphe");
    EXPECT_EQ(GetWindow(window, GW_OWNER), owner);
    EXPECT_EQ(ChartOfWindow(window), &chart);
    EXPECT_EQ(CountChartWindows(), 1);

    RECT client{};
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    EXPECT_GT(NonWhitePixels(dc, client), 200) << "the chart is drawn in its window";
    ReleaseDC(window, dc);
    Screenshot("chart-window");

    // Nothing was changed since the first drawing, so the same window handle has to survive this
    // refresh.
    chart.Refresh();
    PumpMessages();
    EXPECT_EQ(reinterpret_cast<HWND>(chart.current.target), window);
    EXPECT_EQ(CountChartWindows(), 1);
}

TEST_F(ChartWindow, ASettingChangeRecreatesTheWindowWhereTheUserMovedIt) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Moved");
    ASSERT_TRUE(IsWindow(window));
    MoveWindow(window, 40, 60, 420, 300, TRUE);
    PumpMessages();
    chart.SetLegendPosition(kLegendRight);
    chart.Refresh();
    PumpMessages();
    HWND again = reinterpret_cast<HWND>(chart.current.target);
    ASSERT_TRUE(IsWindow(again));
    // The system may give the new window the old handle value again, so an old handle that is
    // still valid is wrong only when it differs from the new one.
    EXPECT_FALSE(IsWindow(window) && window != again);
    RECT placed{};
    GetWindowRect(again, &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.top, 60);
    EXPECT_EQ(placed.right - placed.left, 420);
    EXPECT_EQ(placed.bottom - placed.top, 300);
    EXPECT_EQ(CountChartWindows(), 1);
}

TEST_F(ChartWindow, AClosedWindowIsCreatedAgainByTheNextDrawing) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Closed");
    SendMessageA(window, WM_CLOSE, 0, 0);  // the user closes it
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
    // The handle is cleared but the kind stays, and from that the next drawing knows that a window
    // has to be made.
    EXPECT_EQ(chart.current.target, 0u);
    EXPECT_EQ(chart.current.targetKind, kTargetWindow);

    chart.Refresh();
    PumpMessages();
    HWND again = reinterpret_cast<HWND>(chart.current.target);
    ASSERT_TRUE(IsWindow(again));
    EXPECT_EQ(GetWindow(again, GW_OWNER), owner);
    EXPECT_EQ(ChartOfWindow(again), &chart);
    EXPECT_EQ(CountChartWindows(), 1);
}

TEST_F(ChartWindow, DestroyedOwnersAndDeletedChartsLeaveNothingBehind) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Owner gone");
    // The fixture's destructor checks the owner with IsWindow, so a test may destroy it early.
    DestroyWindow(owner);  // the owner takes its owned chart window with it
    PumpMessages();
    EXPECT_FALSE(IsWindow(window));
    chart.Refresh();  // no owner left: the chart opens on its own, never on the screen
    PumpMessages();
    EXPECT_EQ(CountChartWindows(), 1);

    // The handle is read now because the chart is gone after DestroyChart and can no longer be
    // asked for it.
    HWND open = reinterpret_cast<HWND>(chart.current.target);
    DestroyChart(module, chart);
    PumpMessages();
    EXPECT_FALSE(IsWindow(open));
    EXPECT_EQ(CountChartWindows(), 0);
}

TEST_F(ChartWindow, RepeatedAttachAndDetachLeaksNoGdiObject) {
    Chart& chart = MakeChart("A");
    ShowInWindow(chart, "Churn");
    // The count is taken with one chart window open, and each round below ends with one open
    // again, so like is compared with like. Objects made once for the first window are already in
    // it.
    const int before = GdiObjectCount();
    for (int i = 0; i < 10; ++i) {
        // The title alternates, "even" at i = 0 and "odd" at i = 1, so every round draws after a
        // changed setting.
        chart.SetTitle(i % 2 ? "odd" : "even");
        chart.Refresh();
        PumpMessages(10);
        DetachDestination(chart);
        // No new destination is set after the detach: the refresh has to open the window again
        // from the one given before.
        chart.Refresh();
        PumpMessages(10);
    }
    // This stands before the skip so that the window count is checked even where GDI objects
    // cannot be counted.
    EXPECT_EQ(CountChartWindows(), 1);
    if (before < 0) GTEST_SKIP() << "this system does not count GDI objects";
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST_F(ChartWindow, NoDestinationMeansNoWindowAndError1) {
    Chart& chart = MakeChart("A");
    chart.Refresh();
    EXPECT_EQ(chart.errorCode, kErrorNoDestination);
    EXPECT_EQ(CountChartWindows(), 0);
}

}  // namespace
}  // namespace kv::chart::test
