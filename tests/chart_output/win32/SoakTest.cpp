// Charts made, drawn in their own window and deleted two thousand times: the drawing objects,
// windows, kernel handles and private memory of the process stay where they were.
#include "OutputFixture.h"
// After KvWindows.h: the process memory record.
#include <psapi.h>

namespace kv::chart::test {
namespace {

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

struct Counters {
    int gdiObjects;
    int windows;
    long handles;
    long privateKb;

    static Counters Now() {
        int windows = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&windows));
        DWORD handles = 0;
        GetProcessHandleCount(GetCurrentProcess(), &handles);
        PROCESS_MEMORY_COUNTERS_EX memory = {};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(GetCurrentProcess(),
                             reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory);
        return {GdiObjectCount(), windows, static_cast<long>(handles),
                static_cast<long>(memory.PrivateUsage / 1024)};
    }
};

// Whatever the window's making and painting queued, handled at once.
void DrainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

using Soak = OutputTest;

TEST_F(Soak, TwoThousandChartsMadeDrawnAndDeletedLeaveHandlesAndMemoryFlat) {
    auto cycle = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Chart& chart = MakeChart("SOAK", i % 2 == 0 ? kTypeColumn : kTypePie);
            chart.SetDestination(reinterpret_cast<Handle>(owner), kTargetWindow, 0, "Soak");
            chart.Refresh();
            const HWND window = reinterpret_cast<HWND>(chart.current.target);
            ASSERT_NE(window, nullptr) << i;
            UpdateWindow(window);
            DrainMessages();
            DestroyChart(module, chart);
            DrainMessages();
        }
    };
    cycle(100);  // fonts, classes and caches of the system settle first
    const Counters before = Counters::Now();
    cycle(1900);
    const Counters after = Counters::Now();
    std::fprintf(stderr,
                 "GDI objects %d -> %d, windows %d -> %d, handles %ld -> %ld, private %ld -> %ld "
                 "KB\n",
                 before.gdiObjects, after.gdiObjects, before.windows, after.windows, before.handles,
                 after.handles, before.privateKb, after.privateKb);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_LT(after.privateKb - before.privateKb, 1024);
    EXPECT_EQ(module.charts.Count(), 0);
}

}  // namespace
}  // namespace kv::chart::test
