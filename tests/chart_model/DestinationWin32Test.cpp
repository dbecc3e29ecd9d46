// grDraw, grClearPict and grDeleteAll on KV553GRF.dll with real destinations under Wine: the
// chart window is made, owned by the host's window and titled as asked, and goes away again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ChartHost.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart::test {
namespace {

using A = Arg;

// Carries the owner into the enumeration callback and the match out of it, since EnumThreadWindows
// passes only one LPARAM along.
struct FoundWindow {
    HWND owner;
    HWND found;
};

// Returning TRUE continues the enumeration and FALSE ends it at the first match. The class name is
// checked as well as the owner, so another window owned by the host is passed over.
BOOL CALLBACK FindOwned(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<FoundWindow*>(context);
    if (GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (std::string(className) != "ZRT_Graphe") return TRUE;
    search->found = window;
    return FALSE;
}

// Gives nullptr when no chart window exists. Only windows of the calling thread are searched, so
// this finds a chart window only if it was created on the test's thread.
HWND ChartWindowOwnedBy(HWND owner) {
    FoundWindow search{owner, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Each test starts with the chart "ventes" holding one value and with a visible-style host window,
// but no destination; the test sets that itself before it draws.
class Destinations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Ready());
        owner = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(host.Call("GRAPH_bGrCree", 0, {A::T("ventes"), A::I(1)}).value, 1);
        ASSERT_EQ(host.Call("GRAPH_bGrAjouteDonnee", 0, {A::T("ventes"), A::I(1), A::R(3)}).value,
                  1);
    }
    void TearDown() override {
        // Destroying an owner also destroys the windows it owns, so a chart window left by a test
        // that stopped early goes too. The null check covers a SetUp that ended before the window
        // was made.
        if (owner != nullptr) DestroyWindow(owner);
    }
    // The host passes windows as 32-bit words. Windows keeps only 32 significant bits in a handle,
    // so the cut loses nothing in a 64-bit build.
    std::uint32_t OwnerWord() const {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(owner));
    }

    ChartHost host;
    HWND owner = nullptr;
};

TEST_F(Destinations, DrawMakesTheChartWindowAndClearPictRemovesIt) {
    ASSERT_EQ(host.Call("GRAPH_bGrDestinationFenetre", 0,
                        {A::T("ventes"), A::Wnd(OwnerWord()), A::T("Ventes 2026")})
                  .value,
              1);
    CallResult drawn = host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")});
    EXPECT_EQ(drawn.value, 1) << drawn.message;
    HWND window = ChartWindowOwnedBy(owner);
    ASSERT_NE(window, nullptr);
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Ventes 2026");
    // A second grDraw without a change only redraws: the same window.
    EXPECT_EQ(host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")}).value, 1);
    EXPECT_EQ(ChartWindowOwnedBy(owner), window);
    EXPECT_EQ(host.Call("GRAPH_bGrEffaceDessin", 0, {A::T("ventes")}).value, 1);
    EXPECT_FALSE(IsWindow(window));
    // The destination outlives the cleared drawing: this draw makes a window again without a new
    // call to set it.
    EXPECT_EQ(host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")}).value, 1);
    HWND again = ChartWindowOwnedBy(owner);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(host.Call("GRAPH_bGrSupprimeTout", 0, {A::T("ventes")}).value, 1);
    EXPECT_FALSE(IsWindow(again));
}

TEST_F(Destinations, TypeChangeKeepsTheWindowDestination) {
    ASSERT_EQ(host.Call("GRAPH_bGrDestinationFenetre", 0,
                        {A::T("ventes"), A::Wnd(OwnerWord()), A::T("Ventes")})
                  .value,
              1);
    ASSERT_EQ(host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")}).value, 1);
    ASSERT_NE(ChartWindowOwnedBy(owner), nullptr);
    EXPECT_EQ(host.Call("GRAPH_bGrType", 0, {A::T("ventes"), A::I(0)}).value, 1);
    // The window now leads to the new object: painting it must not touch the old one.
    UpdateWindow(ChartWindowOwnedBy(owner));
    EXPECT_EQ(host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")}).value, 1);
    HWND window = ChartWindowOwnedBy(owner);
    ASSERT_NE(window, nullptr);
    // UpdateWindow paints only when some part is marked invalid, so the whole window is
    // invalidated first to force a paint through the new chart object.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    EXPECT_EQ(host.Call("GRAPH_bGrSupprimeTout", 0, {A::T("ventes")}).value, 1);
    EXPECT_EQ(ChartWindowOwnedBy(owner), nullptr);
}

TEST_F(Destinations, MetafileDestinationWritesAFile) {
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    std::string file = std::string(path) + "kv_model_chart.wmf";
    // A file left by an earlier run would satisfy the check below, so it is removed before
    // drawing.
    DeleteFileA(file.c_str());
    ASSERT_EQ(host.Call("GRAPH_bGrDestinationFichier", 0, {A::T("ventes"), A::T(file)}).value, 1);
    CallResult drawn = host.Call("GRAPH_bGrDessine", 0, {A::T("ventes")});
    EXPECT_EQ(drawn.value, 1) << drawn.message;
    EXPECT_NE(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(file.c_str());
}

}  // namespace
}  // namespace kv::chart::test
