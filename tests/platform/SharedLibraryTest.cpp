// A library opened through the wrapper is in the process exactly as long as one owner holds it.
#include <gtest/gtest.h>

#include <string>

#include "platform/SharedLibrary.h"

#if defined(_WIN32)
#include "platform/win32/KvWindows.h"
#else
#include <dlfcn.h>
#endif

namespace kv::platform {
namespace {

// Whether the test library is in the process, asked without loading it.
bool Loaded() {
#if defined(_WIN32)
    return GetModuleHandleA(TEST_LIBRARY) != nullptr;
#else
    void* handle = dlopen(TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
#endif
}

TEST(SharedLibrary, AMissingLibraryGivesTheLoadersReason) {
    for (const char* name : {"no-such-library-kv", "/no/such/folder/kv.so", "C:\\no\\kv.dll"}) {
        std::string error;
        const SharedLibrary library = SharedLibrary::Open(name, &error);
        EXPECT_FALSE(library) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(library.Symbol("DLL_bCommande"), nullptr) << name;
    }
}

TEST(SharedLibrary, SymbolsAndInstanceOfALoadedLibrary) {
    std::string error;
    const SharedLibrary library = SharedLibrary::Open(TEST_LIBRARY, &error);
    ASSERT_TRUE(library) << error;
    EXPECT_NE(library.Symbol("DLL_bCommande"), nullptr);
    EXPECT_EQ(library.Symbol("NoSuchEntryPoint"), nullptr);
#if defined(_WIN32)
    EXPECT_EQ(library.Instance(), library.Handle()) << "components find their resources by it";
#else
    EXPECT_EQ(library.Instance(), nullptr) << "native components answer with their own tables";
#endif
}

// The file name alone: the loader may spell the folder its own way (drive letters under Wine).
std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of("\\/") + 1);
}

TEST(SharedLibrary, PathOfAnAddressNamesTheFileThatHoldsIt) {
    const SharedLibrary library = SharedLibrary::Open(TEST_LIBRARY);
    ASSERT_TRUE(library);
    const std::string libraryPath = SharedLibrary::PathOf(library.Symbol("DLL_bCommande"));
    EXPECT_EQ(BaseName(libraryPath), BaseName(TEST_LIBRARY));
    // Our own code lives in the test program, not in the library.
    const std::string own = SharedLibrary::PathOf(reinterpret_cast<const void*>(&BaseName));
    EXPECT_NE(BaseName(own), BaseName(TEST_LIBRARY));
    EXPECT_FALSE(own.empty());
    int onTheStack = 0;
    EXPECT_EQ(SharedLibrary::PathOf(&onTheStack), "") << "no image holds a stack address";
}

TEST(SharedLibrary, TheLastOwnerUnloadsItOnce) {
    ASSERT_FALSE(Loaded());
    {
        SharedLibrary first = SharedLibrary::Open(TEST_LIBRARY);
        SharedLibrary second = SharedLibrary::Open(TEST_LIBRARY);
        ASSERT_TRUE(first && second);
        first = std::move(second);  // gives up first's own reference, keeps second's
        EXPECT_FALSE(second);
        EXPECT_TRUE(Loaded());
        SharedLibrary third(std::move(first));
        EXPECT_FALSE(first);
        third.Close();
        EXPECT_FALSE(Loaded()) << "each reference was given back exactly once";
        third.Close();
    }
    EXPECT_FALSE(Loaded());
}

TEST(SharedLibrary, AReleasedLibraryStaysUntilAdoptedAndClosed) {
    void* handle = nullptr;
    {
        SharedLibrary library = SharedLibrary::Open(TEST_LIBRARY);
        ASSERT_TRUE(library);
        handle = library.Release();
    }
    EXPECT_TRUE(Loaded());
    SharedLibrary::Adopt(handle).Close();
    EXPECT_FALSE(Loaded());
}

#if !defined(_WIN32)
// A bare name given to the host names a file in the current folder, never one on the loader's
// search path (where the system's C library is).
TEST(SharedLibrary, OpenFileTakesABareNameFromTheCurrentFolder) {
    EXPECT_TRUE(SharedLibrary::Open("libc.so.6"));
    std::string error;
    EXPECT_FALSE(SharedLibrary::OpenFile("libc.so.6", &error));
    EXPECT_NE(error.find("./libc.so.6"), std::string::npos) << error;
    EXPECT_TRUE(SharedLibrary::OpenFile(TEST_LIBRARY)) << "a path is taken as it is";
}
#endif

}  // namespace
}  // namespace kv::platform
