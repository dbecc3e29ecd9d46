// The library as the host sees it: loaded by name, its exports called through pointers of the
// exported functions' own types (so the calling convention is the one the exports have).
#include "KvWindows.h"
#include "LayerFixture.h"
#include "fileservices/FileServices.h"

namespace kv::fileservices::test {
namespace {

template <typename Function>
Function Export(HMODULE library, const char* name) {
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
    EXPECT_EQ(again, 2);
    char buffer[3];
    EXPECT_EQ(read(again, buffer, 3, nullptr), 1);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(close(1), 0);
    EXPECT_EQ(lastError(), 6);
    // The library's table is its own: this program's copy of the layer is not initialised.
    EXPECT_EQ(WF_hGetH32(2), -1);
    for (WfHandle handle : {WfHandle{2}, WfHandle{3}, WfHandle{4}}) close(handle);
    EXPECT_EQ(fin(), 1);
    FreeLibrary(library);
}

}  // namespace
}  // namespace kv::fileservices::test
