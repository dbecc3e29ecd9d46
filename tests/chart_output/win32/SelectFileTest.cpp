// The chart's own select-file dialog with its hook (flag 8): template 101 from the resources, the
// file named in the box selected in the list, the owner told of the selection with message 1624,
// and a cancel that empties every output.
#include "OutputFixture.h"
#include "chart/output/SelectFileText.h"
#include "chart/output/win32/CommonDialogs.h"
#include "chart/output/win32/SelectFile.h"

namespace kv::chart::test {
namespace {

std::string gReported;

LRESULT CALLBACK RecordingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSelectionChangedMessage && lParam != 0)
        gReported.assign(reinterpret_cast<const char*>(lParam), wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

std::string SelectedInList(HWND dialog) {
    HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
    HWND list = view != nullptr ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
    if (list == nullptr) return "(no list)";
    const LRESULT item =
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    if (item < 0) return "(nothing selected)";
    char text[65] = {};
    LVITEMA request{};
    request.pszText = text;
    request.cchTextMax = 64;
    SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&request));
    return text;
}

using SelectFileDialog = OutputTest;

TEST_F(SelectFileDialog, HookSelectsTheNamedFileAndTellsTheOwner) {
    const std::string folder = OutputFile("pick");
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* name : {"alpha.bmp", "beta.wmf", "gamma.bmp"}) {
        HANDLE file = CreateFileA((folder + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingOwner;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KvRecordingOwner";
    RegisterClassA(&wc);
    HWND recorder =
        CreateWindowExA(0, wc.lpszClassName, "Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    SetActiveWindow(recorder);
    gReported.clear();

    std::string selected;
    DialogDriver driver([&selected](HWND dialog) { selected = SelectedInList(dialog); }, IDCANCEL);
    SelectFileRequest request;
    request.directory = folder;
    request.filter = "All\n*.*\n";
    request.fileName = "BETA";
    request.defaultExt = "wmf";
    request.flags = kSelectHook | kSelectNoDirCheck;
    EXPECT_FALSE(SelectFile(request));
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(selected.substr(0, 4), "beta") << selected;
    const std::string tail = "beta.wmf";
    EXPECT_TRUE(gReported.size() >= tail.size() &&
                gReported.compare(gReported.size() - tail.size(), tail.size(), tail) == 0)
        << gReported;
    // Cancelled: every output is emptied.
    EXPECT_EQ(request.fullPath, "");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.directory, "");
    EXPECT_EQ(request.defaultExt, "");
    DestroyWindow(recorder);
}

TEST_F(SelectFileDialog, TextsTooLongForTheDialogAreNotHandedToIt) {
    const std::string folder = OutputFile("pick");
    CreateDirectoryA(folder.c_str(), nullptr);
    DialogDriver driver([](HWND) {}, IDOK);
    SelectFileRequest request;
    request.directory = folder + "\\" + std::string(1000, 'd');
    request.filter = "All\n*\n";
    request.fileName = "long";
    request.defaultExt = std::string(1000, 'x');
    request.flags = kSelectSave | kSelectNoDirCheck;
    // Were the directory or the extension handed over, the dialog would overrun its own buffers.
    const bool chosen = SelectFile(request);
    EXPECT_TRUE(driver.Seen());
    EXPECT_TRUE(chosen);
    EXPECT_LT(request.fullPath.size(), 260u);
}

TEST_F(SelectFileDialog, ChosenFileFillsTheOutputs) {
    const std::string folder = OutputFile("pick");
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string path = folder + "\\report.txt";
    DialogDriver driver(
        [path](HWND dialog) {
            if (!SetDlgItemTextA(dialog, 1152, path.c_str()))
                SetDlgItemTextA(dialog, 1148, path.c_str());
        },
        IDOK);
    SelectFileRequest request;
    request.directory = folder;
    request.filter = "Texts\n*.txt\n";
    request.defaultExt = "txt";
    request.flags = kSelectSave | kSelectPathJoinExt;
    ASSERT_TRUE(SelectFile(request));
    EXPECT_EQ(request.fullPath, path);
    EXPECT_EQ(request.directory, folder);
    EXPECT_EQ(request.fileName, "report");
    EXPECT_EQ(request.defaultExt, "txt");
}

}  // namespace
}  // namespace kv::chart::test
