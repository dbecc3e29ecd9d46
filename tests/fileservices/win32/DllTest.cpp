// The library as the host sees it: loaded by name, its exports called through pointers of the
// exported functions' own types (so the calling convention is the one the exports have).
#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {
namespace {

// Loads the built library and tests it from outside. The first test calls the exports through
// pointers fetched by Export and checks handle numbers, a read and the last error. The second
// reads dialog template 101 from the library's resources, then creates the dialog under a parent
// window and measures a control. Both unload the library last, once its handles or windows are
// gone.
template <typename Function>
Function Export(HMODULE library, const char* name) {
    // The step through void* avoids a compiler warning about casting between unlike function
    // types. A name that is not exported gives null, which the caller has to check before the
    // call.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

TEST(Dll, HandleNumberingThroughTheExports) {
    const HMODULE library = LoadLibraryA(KV551FIC_DLL);
    ASSERT_NE(library, nullptr);
    const auto init = Export<decltype(&WF_bInitModule)>(library, "WF_bInitModule");
    const auto fin = Export<decltype(&WF_bFinModule)>(library, "WF_bFinModule");
    const auto open = Export<decltype(&WF_bOpenFile)>(library, "WF_bOpenFile");
    const auto close = Export<decltype(&WF_bCloseFile)>(library, "WF_bCloseFile");
    const auto lastError = Export<decltype(&WF_lGetLastError)>(library, "WF_lGetLastError");
    const auto read = Export<decltype(&WF_bReadFile)>(library, "WF_bReadFile");
    ASSERT_TRUE(init && fin && open && close && lastError && read);

    TempDir dir;
    const std::string path = dir.Write("dll.txt", "abc");
    ASSERT_EQ(init(0, 1, "KV551FIC"), 1);
    WfHandle handles[3] = {};
    for (WfHandle& handle : handles) {
        EXPECT_EQ(open(path.c_str(), kReadShared, &handle), 1);
    }
    EXPECT_EQ(handles[0], 2);
    EXPECT_EQ(handles[1], 3);
    EXPECT_EQ(close(2), 1);
    WfHandle again = 0;
    EXPECT_EQ(open(path.c_str(), kReadShared, &again), 1);
    // Handle 3 is still open, so getting 2 shows that the freed slot is preferred to a new one;
    // the third file has 4.
    EXPECT_EQ(again, 2);
    char buffer[3];
    EXPECT_EQ(read(again, buffer, 3, nullptr), 1);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(lastError(), 6);
    // The library's table is its own: this program's copy of the layer is not initialised.
    EXPECT_EQ(WF_hGetH32(2), -1);
    // Files are closed before TempDir goes out of scope, because Windows does not normally delete
    // a file that is still open.
    for (WfHandle handle : {WfHandle{2}, WfHandle{3}, WfHandle{4}}) close(handle);
    EXPECT_EQ(fin(), 1);
    FreeLibrary(library);
}

}  // namespace
}  // namespace kv::fileservices::test

namespace kv::fileservices::test {
namespace {

// FALSE tells the dialog manager that the message was not handled, so its default processing
// applies.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

TEST(Dll, DialogTemplate101) {
    const HMODULE library = LoadLibraryA(KV551FIC_DLL);
    ASSERT_NE(library, nullptr);
    const HRSRC found =
        FindResourceExA(library, MAKEINTRESOURCEA(5) /* dialog */, MAKEINTRESOURCEA(101),
                        MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH));
    ASSERT_NE(found, nullptr);
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(library, found)));
    ASSERT_NE(bytes, nullptr);
    // The fixed head of a dialog template: style, extended style, item count, x, y, cx, cy.
    DWORD style;
    WORD items;
    short box[4];
    // The two styles take 4 bytes each, which puts the item count at offset 8 and the four 2-byte
    // box values at 10. Copying avoids reading the bytes through a pointer of another type.
    std::memcpy(&style, bytes, 4);
    std::memcpy(&items, bytes + 8, 2);
    std::memcpy(box, bytes + 10, 8);
    const DWORD wanted = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_SETFONT;
    // Only the wanted bits are compared, so the template may carry other styles as well.
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(items, 2);
    EXPECT_EQ(box[2], 238);
    EXPECT_EQ(box[3], 50);

    // The template has WS_CHILD, so the dialog needs a parent. This one lacks WS_VISIBLE, which
    // keeps both windows off the screen.
    const HWND parent = CreateWindowA("STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400,
                                      nullptr, nullptr, nullptr, nullptr);
    const HWND dialog = CreateDialogParamA(library, MAKEINTRESOURCEA(101), parent, QuietDialog, 0);
    ASSERT_NE(dialog, nullptr);
    for (int control : {1119, 1002}) {
        const HWND item = GetDlgItem(dialog, control);
        ASSERT_NE(item, nullptr) << control;
        char className[16] = {};
        GetClassNameA(item, className, sizeof className);
        EXPECT_STRCASEEQ(className, "Static");
        EXPECT_EQ(GetWindowTextLengthA(item), 0);
    }
    // Control 1119 sits at (3, 4), 180 x 19 dialog units.
    RECT expected = {3, 4, 3 + 180, 4 + 19};
    // The size of a dialog unit depends on the dialog's font, so the dialog itself converts the
    // expected box to pixels; fixed pixel values would hold on some machines only.
    MapDialogRect(dialog, &expected);
    RECT actual;
    GetWindowRect(GetDlgItem(dialog, 1119), &actual);
    // GetWindowRect answers in screen coordinates, so both corners are moved into the dialog's
    // client area, where the template's positions are measured.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    DestroyWindow(dialog);
    DestroyWindow(parent);
    FreeLibrary(library);
}

}  // namespace
}  // namespace kv::fileservices::test
