// The error box of KVJAV.ERR on Windows: a modal message box captioned "Erreur", shown before the
// error block is filled; the test reads it and closes it as a user would.
#include <atomic>
#include <string>
#include <thread>

#include "ComponentHarness.h"
#include "platform/win32/KvWindows.h"

namespace kv::javatest {
namespace {

BOOL CALLBACK CollectText(HWND child, LPARAM into) {
    char text[1100] = {};
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(into) += std::string(text) + "|";
    return TRUE;
}

// Waits for the box, keeps the texts of its controls, and closes it.
void CloseBoxWhenShown(std::string* texts, std::atomic<bool>* stop) {
    for (int i = 0; i < 400 && !*stop; ++i) {
        HWND box = FindWindowA("#32770", "Erreur");
        if (box != nullptr) {
            EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(texts));
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return;
        }
        Sleep(50);
    }
}

TEST(ErrorBox, FileTextIsShownFirstAndTheErrorBlockFilledAfter) {
    ComponentHarness harness(KV_JAVA_ERRORBOX_COMPONENT);
    ASSERT_TRUE(harness.Ready());
    harness.SetLanguage(1);
    std::string texts;
    std::atomic<bool> stop{false};
    std::thread closer(CloseBoxWhenShown, &texts, &stop);
    Outcome outcome = harness.Execute("Echo");
    stop = true;
    closer.join();
    EXPECT_NE(std::string::npos, texts.find("Load first\n\nSee the manual\n")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("never shown"));
    EXPECT_EQ(5, outcome.errorNumber);
    EXPECT_EQ("Call JavaLoad before JavaExecute", outcome.text);

    // A failure without an error block shows no box either.
    texts.clear();
    stop = false;
    std::thread idle(CloseBoxWhenShown, &texts, &stop);
    Outcome noBox = harness.Call("javaExecute", 7, {"Echo"}, kTypeNone);
    stop = true;
    idle.join();
    EXPECT_EQ(0, noBox.status);
    EXPECT_EQ("", texts);
}

}  // namespace
}  // namespace kv::javatest
