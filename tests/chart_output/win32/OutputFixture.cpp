/*
 * Gives the chart output tests a visible owner window, filled charts, and ways to look at results:
 * pixel counts, GDI object counts and Unix programs run from Wine. A test makes a chart, shows it
 * and pumps messages before it looks at the window, while image checks hand a file to a shell
 * script and wait for its mark. Modal dialogs and menus block the calling test, so a thread hook
 * notices them and a timer inside their loop ends them. Hook and timer share state through one
 * global pointer for each kind, so only one driver of a kind can exist at a time.
 */
#include "OutputFixture.h"

#include <cstddef>
#include <fstream>
#include <sstream>
#include <vector>

namespace kv::chart::test {

namespace {

constexpr char kOwnerClass[] = "KvTestOwner";

void RegisterOwnerClass() {
    WNDCLASSA known{};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The class stays registered for the life of the process while each test builds a new fixture,
    // so later calls find it and return.
    if (GetClassInfoA(instance, kOwnerClass, &known)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = kOwnerClass;
    RegisterClassA(&wc);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A missing file gives an empty string, not an error.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void PumpMessages(int ms) {
    const DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // The short sleep keeps the wait from using a whole processor.
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

namespace {

// Wine answers 0 to GetGuiResources. Its GDI handle table (the one the process environment block
// points to, as on Windows) has 24-byte entries with the object type at byte 14 on both
// architectures; the layout is checked by creating and deleting ten pens before it is trusted.
int CountHandleTable() {
    const char* peb = nullptr;
    // The process environment block, from the thread environment block, and the offset of its
    // pointer to the shared GDI handle table.
#ifdef _WIN64
    asm("movq %%gs:0x60, %0" : "=r"(peb));
    constexpr std::size_t kHandleTableField = 0xF8;
#else
    asm("movl %%fs:0x30, %0" : "=r"(peb));
    constexpr std::size_t kHandleTableField = 0x94;
#endif
    const char* table = *reinterpret_cast<const char* const*>(peb + kHandleTableField);
    // Without a table there is nothing to count, and -1 tells the callers so.
    if (table == nullptr) return -1;
    int count = 0;
    // All 65536 entries are visited. Entry 3, for example, has its type at byte 24 * 3 + 14 = 86,
    // and a type of zero marks an unused entry.
    for (int i = 0; i < 0x10000; ++i) count += table[24 * i + 14] != 0;
    return count;
}

int CheckedHandleTableCount() {
    const int before = CountHandleTable();
    HPEN pens[10];
    for (HPEN& pen : pens) pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    const int during = CountHandleTable();
    for (HPEN pen : pens) DeleteObject(pen);
    const int after = CountHandleTable();
    // The count is believed only if ten new pens raise it by exactly ten and deleting them brings
    // it back. Otherwise the result is -1, on which the tests skip their comparison.
    return before >= 0 && during == before + 10 && after == before ? after : -1;
}

}  // namespace

int GdiObjectCount() {
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    // Zero is taken as no answer, and the table is counted instead.
    return count != 0 ? static_cast<int>(count) : CheckedHandleTableCount();
}

std::string WorkDir() {
    char dir[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof dir, dir);
    return dir;
}

std::string UnixPath(const std::string& windowsPath) {
    std::string path = windowsPath;
    // Wine's Z: drive is the Unix root, so Z:\tmp\a becomes /tmp/a. A path on another drive keeps
    // its letter and would not be found by a Unix program.
    if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') path.erase(0, 2);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

std::string OutputFile(const std::string& name) {
    const std::string dir = WorkDir() + "\\output";
    // The call fails when the folder exists already, which is fine, so its result is not looked
    // at.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\" + name;
}

std::string RunUnix(const std::string& command) {
    // The file names are fixed, so two commands must not run at once in the same working folder.
    const std::string script = WorkDir() + "\\unix-step.sh";
    const std::string output = WorkDir() + "\\unix-step.out";
    const std::string done = WorkDir() + "\\unix-step.done";
    {
        // The inner block closes the stream, so the script is completely on disk before the shell
        // starts. The command stands in parentheses so that the output of all its parts, errors
        // included, lands in one file. The mark is touched on a line of its own, whether the
        // command succeeds or not.
        std::ofstream out(script, std::ios::binary);
        out << "cd '" << UnixPath(WorkDir()) << "' || exit 1\n"
            << "export PATH=/usr/local/bin:/usr/bin:/bin\n(" << command << ") >'"
            << UnixPath(output) << "' 2>&1\ntouch '" << UnixPath(done) << "'\n";
    }
    DeleteFileA(output.c_str());
    // An old mark would end the wait at once, and the output would be read before the command had
    // written it.
    DeleteFileA(done.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = "Z:\\bin\\sh " + UnixPath(script);
    // CreateProcessA takes the command line as a writable buffer ending in NUL, which a const
    // string cannot give.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return "(could not start /bin/sh)";
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A Unix program started from Wine is not waited for through its process handle: the script
    // leaves a mark when it is done.
    for (int i = 0; i < 2400 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        Sleep(50);
    // The wait ends after 2400 * 50 ms, two minutes, even without a mark; the text is then
    // whatever has been written so far.
    std::string text = ReadFile(output);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void Screenshot(const std::string& name) {
    RunUnix("xwd -root -silent | convert-im6.q16 xwd:- '" + UnixPath(OutputFile(name + ".png")) +
            "'");
}

int NonWhitePixels(HDC dc, const RECT& area) {
    int count = 0;
    // Only every second pixel in each direction is read, so the result is about a quarter of the
    // real number. Pixels that cannot be read, such as those outside the clipping region, are not
    // counted as drawn.
    for (int y = area.top; y < area.bottom; y += 2) {
        for (int x = area.left; x < area.right; x += 2) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c != CLR_INVALID && c != RGB(255, 255, 255)) ++count;
        }
    }
    return count;
}

OutputTest::OutputTest() {
    RegisterOwnerClass();
    owner = CreateWindowExA(0, kOwnerClass, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 700, 10, 300,
                            200, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

OutputTest::~OutputTest() {
    // A test may have destroyed the owner itself. The pumping afterwards handles messages still
    // queued, so they do not reach the next test.
    if (IsWindow(owner)) DestroyWindow(owner);
    PumpMessages(10);
}

Chart& OutputTest::MakeChart(const char* name, std::int32_t type) {
    Chart* chart =
        CreateChart(module, reinterpret_cast<Handle>(GetModuleHandleA(nullptr)), name, type);
    EXPECT_NE(chart, nullptr);
    for (int series = 1; series <= 3; ++series) {
        for (int category = 1; category <= 4; ++category)
            chart->SetValue(series, category, 10.0 * series + 5.0 * category);
    }
    chart->SetTitle("Ventes");
    return *chart;
}

HWND OutputTest::ShowInWindow(Chart& chart, const char* title) {
    chart.SetDestination(reinterpret_cast<Handle>(owner), kTargetWindow, 0, title);
    chart.Refresh();
    PumpMessages();
    // The handle is read from the chart after the drawing, since the window is only created then.
    return reinterpret_cast<HWND>(chart.current.target);
}

// --- dialogs and menus driven from inside their modal loops ---

namespace {

// The hook and timer callbacks have no parameter for the caller's data, so they reach this state
// through the global pointer.
struct DriverState {
    HHOOK hook = nullptr;
    HWND dialog = nullptr;
    std::function<void(HWND)> action;
    int button = IDCANCEL;
    bool seen = false;
};
DriverState* gDriver = nullptr;

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer repeats until it is killed, and the action may run a message loop of its own, so it
    // is stopped before anything else. A timer that fires after the driver is gone finds the null
    // pointer and does nothing.
    KillTimer(nullptr, timer);
    if (gDriver == nullptr || gDriver->dialog == nullptr) return;
    if (gDriver->action) gDriver->action(gDriver->dialog);
    // The click is posted, not sent, so this callback returns before the dialog handles the button
    // and closes.
    PostMessageA(gDriver->dialog, WM_COMMAND, MAKEWPARAM(gDriver->button, BN_CLICKED), 0);
}

LRESULT CALLBACK DialogHook(int code, WPARAM wParam, LPARAM lParam) {
    // Only the first dialog is taken. A message box opened by the action has the same class name
    // and must not be driven in its place.
    if (code == HCBT_ACTIVATE && gDriver != nullptr && !gDriver->seen) {
        char className[32] = {};
        HWND window = reinterpret_cast<HWND>(wParam);
        GetClassNameA(window, className, sizeof className);
        if (lstrcmpA(className, "#32770") == 0) {
            gDriver->seen = true;
            gDriver->dialog = window;
            // The dialog finishes setting itself up first; the timer runs inside its loop.
            SetTimer(nullptr, 0, 150, DriveDialog);
        }
    }
    // The call is passed on in every case, so the activation goes ahead and other hooks still see
    // it.
    return CallNextHookEx(gDriver != nullptr ? gDriver->hook : nullptr, code, wParam, lParam);
}

struct MenuState {
    bool opened = false;
    std::string first;
    HHOOK hook = nullptr;
};
MenuState* gMenu = nullptr;

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    // As with the dialogs, the timer is stopped first so that it fires only once; EndMenu then
    // closes the menu whose loop is running this callback.
    KillTimer(nullptr, timer);
    EndMenu();
}

LRESULT CALLBACK MenuHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && gMenu != nullptr && message->message == WM_INITMENUPOPUP &&
        !gMenu->opened) {
        // Set before the timer starts, so a submenu that opens later neither replaces the text nor
        // starts a second timer.
        gMenu->opened = true;
        char text[128] = {};
        // Position 0 is the top item. It is read here because the menu is gone once it has been
        // closed.
        GetMenuStringA(reinterpret_cast<HMENU>(message->wParam), 0, text, sizeof text,
                       MF_BYPOSITION);
        gMenu->first = text;
        SetTimer(nullptr, 0, 100, CloseMenu);
    }
    return CallNextHookEx(gMenu != nullptr ? gMenu->hook : nullptr, code, wParam, lParam);
}

}  // namespace

DialogDriver::DialogDriver(std::function<void(HWND)> action, int button) {
    gDriver = new DriverState;
    gDriver->action = std::move(action);
    gDriver->button = button;
    // The hook comes last, when the action and button are in place. It covers the current thread
    // only, so the dialog has to be opened on the thread that made the driver.
    gDriver->hook = SetWindowsHookExA(WH_CBT, DialogHook, nullptr, GetCurrentThreadId());
}

DialogDriver::~DialogDriver() {
    // The hook goes before the state is deleted, so it cannot run on freed memory; the null
    // pointer then covers a timer that is still pending.
    UnhookWindowsHookEx(gDriver->hook);
    delete gDriver;
    gDriver = nullptr;
}

bool DialogDriver::Seen() const {
    return gDriver->seen;
}

MenuCloser::MenuCloser() {
    gMenu = new MenuState;
    // WH_CALLWNDPROC shows messages that are sent, before the window procedure gets them, and the
    // message that a popup menu is about to open is one of those.
    gMenu->hook = SetWindowsHookExA(WH_CALLWNDPROC, MenuHook, nullptr, GetCurrentThreadId());
}

MenuCloser::~MenuCloser() {
    UnhookWindowsHookEx(gMenu->hook);
    delete gMenu;
    gMenu = nullptr;
}

bool MenuCloser::Opened() const {
    return gMenu->opened;
}

std::string MenuCloser::FirstText() const {
    // Empty until a menu has opened, so a test should look at Opened first.
    return gMenu->first;
}

}  // namespace kv::chart::test
