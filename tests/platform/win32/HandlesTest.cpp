// The handle owners give back what they hold, once, and only what they hold; the guards put the
// state they changed back.
#include <gtest/gtest.h>

#include <utility>

#include "platform/win32/Handles.h"
#include "platform/win32/KvWindows.h"

namespace kv::platform {
namespace {

// GetObjectType answers 0 for a handle that is no longer valid, so this can be asked after a
// deletion.
bool IsGdiObject(HGDIOBJ object) {
    return GetObjectType(object) != 0;
}

TEST(Handles, AGdiObjectIsDeletedOnceByItsLastOwner) {
    HPEN first = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HPEN second = CreatePen(PS_SOLID, 1, RGB(4, 5, 6));
    {
        GdiObject<HPEN> a(first);
        GdiObject<HPEN> b(second);
        // The assignment must delete the old pen at once. An implementation that merely swapped
        // the two would keep the first pen alive in b, and the checks below would fail.
        a = std::move(b);  // first goes now, second stays with a
        EXPECT_FALSE(IsGdiObject(first));
        EXPECT_TRUE(IsGdiObject(second));
        EXPECT_FALSE(b);
        GdiObject<HPEN> c(std::move(a));
        EXPECT_EQ(c.get(), second);
    }
    EXPECT_FALSE(IsGdiObject(second));

    GdiObject<HPEN> kept(CreatePen(PS_SOLID, 1, RGB(7, 8, 9)));
    // The owner is empty after this, so the test has to delete the pen itself at the end.
    HPEN handedOver = kept.release();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(IsGdiObject(handedOver));
    DeleteObject(handedOver);
}

TEST(Handles, ASelectionIsUndoneBeforeItsObjectGoes) {
    OwnedDC dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_PEN);
    HPEN pen = nullptr;
    {
        // The order of declaration matters: the guard is declared after the owner, so it is
        // destroyed first and puts the original pen back before the new one is deleted. The raw
        // handle is copied out so that it can still be checked after the block.
        GdiObject<HPEN> owned(CreatePen(PS_DASH, 1, RGB(9, 9, 9)));
        pen = owned.get();
        SelectionGuard select(dc.get(), owned.get());
        EXPECT_TRUE(select.ok());
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), original);
    EXPECT_FALSE(IsGdiObject(pen)) << "deselected first, so GDI deleted it";
}

TEST(Handles, AnEmptyOwnerReleasesNothing) {
    // INVALID_HANDLE_VALUE is a find handle's "none"; null is a kernel handle's.
    WIN32_FIND_DATAA data{};
    SetLastError(ERROR_SUCCESS);
    {
        const FindHandle find(FindFirstFileA("Z:\\no\\such\\folder\\*.kv", &data));
        EXPECT_FALSE(find);
        // Set after the failed search, which leaves an error code of its own. A close call on an
        // invalid handle would replace 1234, so finding it intact after both destructors have run
        // shows that neither made one.
        SetLastError(1234);
        const KernelHandle none;
        EXPECT_FALSE(none);
    }
    EXPECT_EQ(GetLastError(), 1234u) << "no FindClose or CloseHandle on a handle that is none";
}

TEST(Handles, ARegistryKeyOpensOrSaysWhy) {
    struct Case {
        const char* subkey;
        bool opens;
        LONG error;
    };
    const Case cases[] = {
        {"Software", true, ERROR_SUCCESS},
        {"Software\\KvNoSuchKey\\Below", false, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Starts at a value that is not ERROR_SUCCESS, so the successful case passes only if the
        // function really writes its result.
        LONG error = -1;
        const RegistryKey key = OpenRegistryKey(HKEY_CURRENT_USER, c.subkey, KEY_READ, &error);
        EXPECT_EQ(static_cast<bool>(key), c.opens) << c.subkey;
        EXPECT_EQ(error, c.error) << c.subkey;
    }
}

TEST(Handles, AGlobalBlockIsUnlockedAfterItsLock) {
    GlobalMemory block = AllocateGlobal(16);
    ASSERT_TRUE(block);
    {
        const GlobalLockGuard lock(block.get());
        ASSERT_NE(lock.as<int>(), nullptr);
        // With four-byte ints, index 3 is the last one in the 16 bytes.
        EXPECT_EQ(lock.as<int>()[3], 0) << "zeroed";
        // The mask keeps only the lock count from the flags: 1 while the guard lives, 0 once the
        // block ends.
        EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 0u);
    // A guard on no block must give null data and also get through its destructor at the end of
    // the test.
    const GlobalLockGuard none(nullptr);
    EXPECT_EQ(none.data(), nullptr);
}

// A freed movable block is no handle any more: the system answers its flags with "invalid".
bool IsGlobalBlock(HGLOBAL block) {
    return GlobalFlags(block) != GMEM_INVALID_HANDLE;
}

TEST(Handles, APrintDialogsSettingsAreFreedWithTheirOwner) {
    HGLOBAL devMode = GlobalAlloc(GMEM_MOVEABLE, 64);
    HGLOBAL devNames = GlobalAlloc(GMEM_MOVEABLE, 32);
    HGLOBAL onlyMode = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL noNames = nullptr;  // a dialog may give one without the other
    // Copies taken before the owners are built, because their constructor sets the caller's
    // variables to null and the handles could not be checked afterwards.
    const HGLOBAL blocks[] = {devMode, devNames, onlyMode};
    {
        const PrintDialogBlocks settings(devMode, devNames);
        // The owner must cope with a missing half and still free the one it was given.
        const PrintDialogBlocks partial(onlyMode, noNames);
        EXPECT_EQ(devMode, nullptr) << "the record no longer names what the owner frees";
        EXPECT_EQ(devNames, nullptr);
        for (HGLOBAL block : blocks) EXPECT_TRUE(IsGlobalBlock(block)) << "kept while owned";
    }
    for (HGLOBAL block : blocks) EXPECT_FALSE(IsGlobalBlock(block)) << "freed with the owner";
}

TEST(Handles, TheErrorModeComesBack) {
    // Starts from a known mode of 0, so the check after the block can be exact, and keeps the
    // earlier mode for the end.
    const UINT before = SetErrorMode(0);
    {
        const ErrorModeGuard quiet;
        EXPECT_EQ(GetErrorMode() & SEM_FAILCRITICALERRORS,
                  static_cast<UINT>(SEM_FAILCRITICALERRORS));
        // The guards nest: this one goes first and restores the mode the outer one had set, then
        // the outer one restores 0.
        const ErrorModeGuard quieter(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        EXPECT_EQ(GetErrorMode() & SEM_NOOPENFILEERRORBOX,
                  static_cast<UINT>(SEM_NOOPENFILEERRORBOX));
    }
    EXPECT_EQ(GetErrorMode(), 0u);
    // The error mode belongs to the whole process, so it is put back for the tests that follow.
    SetErrorMode(before);
}

}  // namespace
}  // namespace kv::platform
