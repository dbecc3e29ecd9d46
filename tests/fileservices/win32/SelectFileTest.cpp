// The file dialog driven by a test: a thread CBT hook sees the dialog come up and presses its
// buttons (after selecting a list entry, when asked), so no one has to.
#include "HostExports.h"
#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "platform/win32/Shell.h"

namespace kv::fileservices::test {
namespace {

// What the next dialog should meet, and what happened to it. It is global because the hook and the
// timer callback take no argument of the test's own; a test sets the first two fields before it
// opens the dialog and reads pressed afterwards.
struct Script {
    WPARAM button = IDOK;
    bool selectFirstEntry = false;
    HWND dialog = nullptr;
    // Also works as a latch: once it is true, WatchDialogs ignores further activations until the
    // script is reset.
    bool pressed = false;
};
Script gScript;

// Looks among the direct children first, then goes down into each child in turn, because the
// dialog's list sits several windows deep. Returns null when no descendant has the class.
HWND FindChildOfClass(HWND parent, const char* className) {
    HWND found = FindWindowExA(parent, nullptr, className, nullptr);
    for (HWND child = GetWindow(parent, GW_CHILD); !found && child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        found = FindChildOfClass(child, className);
    }
    return found;
}

// Runs from the dialog's own message loop while WF_bSelectFile is still waiting for the user,
// which is how a single thread can both open the dialog and answer it.
void CALLBACK PressButton(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer set without a window repeats until it is killed, so it is stopped before anything
    // else and the button is pressed once.
    KillTimer(nullptr, timer);
    if (gScript.selectFirstEntry) {
        if (HWND list = FindChildOfClass(gScript.dialog, "SysListView32")) {
            LVITEMA item = {};
            // The mask names the bits to change and the state gives their new values; with either
            // one left at zero the entry would not become selected.
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    // Posted, not sent, so this callback returns before the dialog handles the button and begins
    // to close.
    PostMessageA(gScript.dialog, WM_COMMAND, gScript.button, 0);
}

// For HCBT_ACTIVATE, wParam is the window about to become active. The watcher only notes the
// dialog and arms a timer here, since the dialog is not yet ready to be driven.
LRESULT CALLBACK WatchDialogs(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && !gScript.pressed) {
        char className[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), className, sizeof className);
        // "#32770" is the window class of Windows dialogs. A class name too long for the array is
        // cut to 15 characters and cannot match by accident.
        if (std::strcmp(className, "#32770") == 0) {
            gScript.dialog = reinterpret_cast<HWND>(wParam);
            // Set before the timer fires, so a second activation within the 300 milliseconds does
            // not arm another timer.
            gScript.pressed = true;
            // Let the dialog finish filling its list before anything is pressed.
            SetTimer(nullptr, 0, 300, PressButton);
        }
    }
    // The answer comes from the next hook in the chain; a nonzero value returned here would stop
    // the window from being activated.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// What the owner window heard with the selection message.
std::vector<std::string> gHeard;

// The test's side of the selection message: lParam points to the chosen path and wParam gives its
// length without the terminator. The text is copied into gHeard, so a test can read it after the
// dialog has gone.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == 1624) {
        const char* text = reinterpret_cast<const char*>(lParam);
        EXPECT_EQ(std::strlen(text), wParam);
        gHeard.emplace_back(text);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class SelectFileTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        // The script and the heard texts outlive a test, so both are reset before the hook can see
        // a window; a pressed flag left true would leave the next dialog waiting for ever.
        gScript = Script{};
        gHeard.clear();
        // A hook on one thread of this process needs no module handle. It sees only windows
        // activated on the test's own thread, so the dialog must come up on that thread.
        hook_ = SetWindowsHookExA(WH_CBT, WatchDialogs, nullptr, GetCurrentThreadId());
        ASSERT_NE(hook_, nullptr);
        dir_.Write("report.txt", "x");
        ::GetCurrentDirectoryA(sizeof cwd_, cwd_);
    }
    void TearDown() override {
        // The hook goes first, so that closing the owner window cannot call the watcher.
        UnhookWindowsHookEx(hook_);
        if (owner_) DestroyWindow(owner_);
        LayerFixture::TearDown();
    }

    // A top-level window of this thread that is active, so the dialog gets it as its owner.
    HWND MakeActiveOwner() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KvFicTestOwner";
        RegisterClassA(&windowClass);
        owner_ = CreateWindowA("KvFicTestOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetForegroundWindow(owner_);
        SetActiveWindow(owner_);
        // Activation arrives through the window's messages.
        for (int i = 0; i < 50 && GetActiveWindow() != owner_; ++i) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            // At most 50 rounds of 20 milliseconds, about one second. If activation never comes
            // the window is returned all the same, so the caller must compare it with
            // GetActiveWindow.
            Sleep(20);
            SetActiveWindow(owner_);
        }
        return owner_;
    }

    // Buffers the call reads and then overwrites, each with room for 260 characters and a
    // terminator.
    struct Outputs {
        char directory[261];
        char fileName[261];
        char extension[261];
        char fullPath[261];
    };
    // Each buffer is filled with 'z' before its text goes in, so there is no stray zero behind the
    // text to hide a missing terminator. The arguments are copied without a length check and must
    // fit in 260 characters.
    Outputs Filled(const std::string& directory, const char* name, const char* extension) {
        Outputs out;
        std::memset(&out, 'z', sizeof out);
        std::strcpy(out.directory, directory.c_str());
        std::strcpy(out.fileName, name);
        std::strcpy(out.extension, extension);
        out.fullPath[0] = '\0';
        return out;
    }

    HHOOK hook_ = nullptr;
    HWND owner_ = nullptr;
    char cwd_[MAX_PATH] = {};
};

TEST_F(SelectFileTest, SaveModeWithNameAndExtensionInTheFullPath) {
    // The filter is a run of description and pattern pairs, each item ended by a newline. The copy
    // serves to show that the call leaves the caller's text unchanged.
    const char* filter = "Texts (*.txt)\n*.txt\nAll files\n*.*\n";
    const std::string copy = filter;
    Outputs out = Filled(dir_.Path(), "report", "txt");
    // With 0x20 the full path receives only the name and extension, "report.txt"; the directory
    // still comes back in its own buffer.
    ASSERT_EQ(WF_bSelectFile(nullptr, out.directory, filter, out.fileName, "Save as", out.extension,
                             0x01 | 0x20, out.fullPath),
              1);
    EXPECT_TRUE(gScript.pressed);
    EXPECT_STRCASEEQ(out.directory, dir_.Path().c_str());
    EXPECT_STREQ(out.fileName, "report");
    EXPECT_STREQ(out.extension, "txt");
    EXPECT_STREQ(out.fullPath, "report.txt");
    EXPECT_EQ(std::string(filter), copy);
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof cwd, cwd);
    EXPECT_STREQ(cwd, cwd_);  // the dialog leaves the current directory alone
}

TEST_F(SelectFileTest, FullPathVariants) {
    struct Case {
        std::uint32_t flags;
        std::string fullPath;
    };
    // 0x01 alone gives the whole path; adding 0x10 leaves only the name, with neither directory
    // nor extension.
    const Case cases[] = {
        {0x01, dir_.File("report.txt")},
        {0x01 | 0x10, "report"},
    };
    for (const Case& c : cases) {
        // A fresh script clears pressed, without which the watcher would ignore the second case's
        // dialog.
        gScript = Script{};
        // A file name given with the dialog's own directory in front loses that directory.
        Outputs out = Filled(dir_.Path(), dir_.File("report").c_str(), "txt");
        ASSERT_EQ(WF_bSelectFile(nullptr, out.directory, "Texts\n*.txt\n", out.fileName, nullptr,
                                 out.extension, c.flags, out.fullPath),
                  1);
        EXPECT_STRCASEEQ(out.fullPath, c.fullPath.c_str()) << c.flags;
        EXPECT_STREQ(out.fileName, "report");
    }
}

TEST_F(SelectFileTest, CancelEmptiesTheOutputs) {
    gScript.button = IDCANCEL;
    Outputs out = Filled(dir_.Path(), "report", "txt");
    // Text from an earlier call must not survive a cancel, or a host that ignored the return value
    // would take it for a choice.
    std::strcpy(out.fullPath, "previous");
    EXPECT_EQ(WF_bSelectFile(nullptr, out.directory, "Texts\n*.txt\n", out.fileName, "Open",
                             out.extension, 0, out.fullPath),
              0);
    EXPECT_TRUE(gScript.pressed);
    for (const char* text : {out.directory, out.fileName, out.extension, out.fullPath}) {
        EXPECT_STREQ(text, "");
    }
}

TEST_F(SelectFileTest, TheHookTellsTheOwnerOfEachSelection) {
    const HWND owner = MakeActiveOwner();
    ASSERT_EQ(GetActiveWindow(), owner);
    // Selecting an entry and then cancelling shows that the message comes from the selection
    // itself and not from the OK button.
    gScript.selectFirstEntry = true;
    gScript.button = IDCANCEL;
    Outputs out = Filled(dir_.Path(), "", "txt");
    // Flag 0x08 is the one that differs from the other cancel tests, and here the owner must hear
    // the selection.
    EXPECT_EQ(WF_bSelectFile(nullptr, out.directory, "Texts\n*.txt\n", out.fileName, "Open",
                             out.extension, 0x08, out.fullPath),
              0);
    ASSERT_FALSE(gHeard.empty());
    // Only the last message is compared, because the dialog may report more than one selection
    // change before it closes.
    EXPECT_STRCASEEQ(gHeard.back().c_str(), dir_.File("report.txt").c_str());
}

TEST_F(SelectFileTest, LongInputsAreCutToTheBuffers) {
    gScript.button = IDCANCEL;
    const std::string longName(1000, 'n');
    Outputs out = Filled(dir_.Path(), "", "txt");
    // The call writes into the name buffer, so the text goes into a writable vector of 1001 bytes,
    // the terminator included. After the cancel it must read as empty.
    std::vector<char> name(longName.begin(), longName.end());
    name.push_back('\0');
    EXPECT_EQ(WF_bSelectFile(nullptr, out.directory, "Texts\n*.txt\n", name.data(), "Open",
                             out.extension, 0, out.fullPath),
              0);
    EXPECT_STREQ(name.data(), "");
}

}  // namespace
}  // namespace kv::fileservices::test

namespace kv::fileservices::test {
namespace {

// Texts of any length that a host may pass, each case through the library's own export and in a
// test of its own, so that a dialog that falls over shows which text did it.
struct LongText {
    // Used as the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    int directoryLength;  // extra characters after the scratch directory; 0: the directory
    std::string filter;
    std::string title;
    std::string extension;
    // The button that ends the dialog and so fixes the expected result: 1 for IDOK, 0 for
    // IDCANCEL.
    WPARAM button;
};

// Each entry stretches one input and leaves the others ordinary. "directory258" adds a backslash
// and 258 characters to the scratch directory, which takes the path just past the usual
// 260-character limit, while "directory1000" goes far beyond it.
const LongText kLongTexts[] = {
    {"directory1000", 1000, "Texts\n*.txt\n", "Open", "txt", IDCANCEL},
    {"directory258", 258, "Texts\n*.txt\n", "Open", "txt", IDCANCEL},
    {"title100000", 0, "Texts\n*.txt\n", std::string(100000, 't'), "txt", IDCANCEL},
    {"description100000", 0, std::string(100000, 'd') + "\n*.txt\n", "Open", "txt", IDCANCEL},
    {"pattern1000", 0, "Long\n*." + std::string(1000, 'e') + "\n", "Save", "txt", IDOK},
    {"extension1000", 0, "All\n*\n", "Save", std::string(1000, 'x'), IDOK},
};

// Takes the hook, the script reset and the scratch directory from SelectFileTest, and its input
// from kLongTexts.
class SelectFileLongText : public SelectFileTest, public ::testing::WithParamInterface<LongText> {};

TEST_P(SelectFileLongText, TheDialogComesUpAndGoesWithoutHarm) {
    // Must stay alive as long as select is used, since the function pointer leads into the library
    // this object opened.
    HostLibrary host;
    ASSERT_TRUE(host.Loaded());
    const auto select = KV_HOST_EXPORT(host, WF_bSelectFile);
    const LongText& c = GetParam();
    std::string directory = dir_.Path();
    // The added part is a single path component of that many characters, and nothing creates it on
    // disk.
    if (c.directoryLength) directory += "\\" + std::string(c.directoryLength, 'd');
    std::vector<char> directoryText(directory.begin(), directory.end());
    // The vector was built from the characters alone; growing it by one adds the terminator.
    directoryText.resize(directory.size() + 1, '\0');
    std::vector<char> extension(c.extension.begin(), c.extension.end());
    extension.resize(c.extension.size() + 1, '\0');
    char name[261] = "report";
    char fullPath[261] = "";
    gScript.button = c.button;
    const WfBool chosen = select(nullptr, directoryText.data(), c.filter.c_str(), name,
                                 c.title.c_str(), extension.data(), 0x01, fullPath);
    EXPECT_TRUE(gScript.pressed);
    EXPECT_EQ(chosen, c.button == IDOK ? 1 : 0);
    // The result must end within its 261 bytes, so at most 260 characters come back even when the
    // extension given has 1000.
    EXPECT_LT(std::strlen(fullPath), sizeof fullPath);
}

INSTANTIATE_TEST_SUITE_P(Texts, SelectFileLongText, ::testing::ValuesIn(kLongTexts),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kv::fileservices::test
