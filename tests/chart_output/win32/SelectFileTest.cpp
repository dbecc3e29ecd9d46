// The file layer's select-file dialog with the chart's hook (flag 8): template 101 from the
// resources, the file named in the box selected in the list, the owner told of the selection with
// message 1624, and a cancel that chooses nothing.
#include "OutputFixture.h"
#include "chart/output/win32/SaveDialogHook.h"
#include "platform/win32/Shell.h"

namespace kv::chart::test {
namespace {

// A window procedure takes no argument of the test's own, so the reported text goes through this
// global; the test clears it before opening the dialog.
std::string gReported;

// The text's length comes in wParam and its start in lParam. The bytes are copied while the
// message is handled, so nothing of the sender's is held afterwards.
LRESULT CALLBACK RecordingOwner(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == fileservices::kSelectionChangedMessage && lParam != 0)
        gReported.assign(reinterpret_cast<const char*>(lParam), wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Goes from the dialog to the shell view and on to the list inside it, as FindWindowExA searches
// direct children only. Each failure gives its own bracketed text, which then appears in the
// test's message.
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
    // One less than the buffer, so the last byte stays zero.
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
    // The request below names no owner, so the recorder is made the active window before the
    // dialog opens.
    SetActiveWindow(recorder);
    gReported.clear();

    std::string selected;
    // The action runs while SelectFile is still waiting, so the selection is read before Cancel
    // closes the dialog.
    DialogDriver driver([&selected](HWND dialog) { selected = SelectedInList(dialog); }, IDCANCEL);
    fileservices::SelectFileRequest request;
    request.directory = folder.c_str();
    request.filter = "All\n*.*\n";
    // Neither the case nor the extension matches the file on disk, beta.wmf, which must be
    // selected all the same.
    request.fileName = "BETA";
    request.defaultExtension = "wmf";
    request.flags = fileservices::kSelectHook | fileservices::kSelectNoDirectoryCheck;
    request.hook = ChartDialogHook();
    const fileservices::SelectFileResult result = fileservices::SelectFile(request);
    EXPECT_FALSE(result.chosen);
    EXPECT_EQ(result.dialogError, 0u);  // cancelled, not failed: template 101 was found
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(selected.substr(0, 4), "beta") << selected;
    const std::string tail = "beta.wmf";
    // The size is checked first because the subtraction is unsigned: 20 characters compare from
    // position 12, but 5 minus 8 would wrap round to a huge position.
    EXPECT_TRUE(gReported.size() >= tail.size() &&
                gReported.compare(gReported.size() - tail.size(), tail.size(), tail) == 0)
        << gReported;
    EXPECT_EQ(result.path.fullPath, "");
    DestroyWindow(recorder);
}

}  // namespace
}  // namespace kv::chart::test
