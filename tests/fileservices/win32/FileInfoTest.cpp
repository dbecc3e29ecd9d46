// Sharing, times, attributes, locks, sizes, names, copying and the shared-locking probe, on
// Windows files (under Wine in the test run).
#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "fileservices/core/SystemFiles.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {
namespace {

// A file held by "another program": a raw system handle with the given access and sharing.
class Holder {
public:
    // OPEN_EXISTING means the file must be there already. A failed open leaves
    // INVALID_HANDLE_VALUE, which ok() reports and the destructor skips.
    Holder(const std::string& path, DWORD access, DWORD share)
        : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // The file is released when the holder goes out of scope, so the length of the hold is set by
    // the enclosing block.
    ~Holder() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

using FileInfoTest = LayerFixture;

// Windows reports a sharing clash as 32, but the layer records 2 and sets the caller's handle to
// -1. The handle starts at 0 so that the -1 is seen to be written by the failed call.
TEST_F(FileInfoTest, SharingViolationsAreRecordedAsTwo) {
    const std::string path = dir_.Write("held.txt", "x");
    struct Case {
        DWORD access;
        DWORD share;
        std::uint16_t mode;
    };
    // In the first case the holder admits nobody. In the second it shares everything but has write
    // access itself, which clashes with an open that lets others read and not write.
    const Case cases[] = {
        {GENERIC_READ, 0, kReadShared},  // held without sharing
        {GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, kWfRead | kWfOthersRead},  // mode 5
    };
    for (const Case& c : cases) {
        // Created inside the loop, so the first hold has ended before the second case opens the
        // same file.
        Holder holder(path, c.access, c.share);
        ASSERT_TRUE(holder.ok());
        WfHandle handle = 0;
        EXPECT_EQ(WF_bOpenFile(path.c_str(), c.mode, &handle), 0) << c.mode;
        EXPECT_EQ(handle, -1);
        EXPECT_EQ(WF_lGetLastError(), 2) << c.mode;
    }
    // Others reading only is no obstacle to mode 5.
    Holder reader(path, GENERIC_READ, FILE_SHARE_READ);
    // This 2 is the handle returned by a successful open, not the error code checked above.
    EXPECT_EQ(Open(path, kWfRead | kWfOthersRead), 2);
}

TEST_F(FileInfoTest, ShareCompatOpensEverythingShared) {
    const std::string path = dir_.Write("compat.txt", "x");
    // No sharing flag is given, so this open shuts out the second one until sharing is switched
    // on.
    const WfHandle first = Open(path, kWfRead | kWfWrite);
    WfHandle second = 0;
    EXPECT_EQ(WF_bOpenFile(path.c_str(), kWfRead, &second), 0);
    // The call returns the previous setting: 0 here and 1 when it is switched off at the end.
    // Sharing is fixed when a file is opened, so the first handle has to be closed and the file
    // reopened before the new setting shows. The final call keeps the setting from reaching later
    // tests.
    EXPECT_EQ(WF_bShareCompat(1), 0);
    EXPECT_EQ(WF_bCloseFile(first), 1);
    Open(path, kWfRead | kWfWrite);
    EXPECT_EQ(WF_bOpenFile(path.c_str(), kWfRead, &second), 1);
    EXPECT_EQ(WF_bShareCompat(0), 1);
}

// A year of -1 keeps the file's date and an hour of -1 keeps its time of day; the other fields of
// that half are then ignored. Seconds are stored in steps of two and rounded down, so 31 reads
// back as 30 and 9 as 8.
TEST_F(FileInfoTest, SetTimeKeepsTheHalfGivenAsMinusOneAndStepsByTwoSeconds) {
    const WfHandle handle = Open(dir_.Write("t.txt", "x"), kWfRead | kWfWrite);
    WF_stDATETIME set = {2020, 5, 17, 10, 20, 31};
    ASSERT_EQ(WF_bSetTime(handle, &set), 1);
    WF_stDATETIME got = {};
    ASSERT_EQ(WF_bGetTime(handle, &got), 1);
    EXPECT_EQ((std::vector<int>{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::vector<int>{2020, 5, 17, 10, 20, 30}));

    WF_stDATETIME hourOnly = {-1, 0, 0, 14, 7, 9};
    ASSERT_EQ(WF_bSetTime(handle, &hourOnly), 1);
    EXPECT_EQ(hourOnly.year, 2020);  // the kept date is written back into the caller's record
    ASSERT_EQ(WF_bGetTime(handle, &got), 1);
    EXPECT_EQ((std::vector<int>{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::vector<int>{2020, 5, 17, 14, 7, 8}));

    WF_stDATETIME dateOnly = {2021, 2, 3, -1, 0, 0};
    ASSERT_EQ(WF_bSetTime(handle, &dateOnly), 1);
    EXPECT_EQ(dateOnly.hour, 14);
    ASSERT_EQ(WF_bGetTime(handle, &got), 1);
    EXPECT_EQ((std::vector<int>{got.year, got.month, got.day, got.hour, got.minute, got.second}),
              (std::vector<int>{2021, 2, 3, 14, 7, 8}));

    // With both halves kept the call still succeeds, and it fills the record with the file's
    // present date.
    WF_stDATETIME neither = {-1, 0, 0, -1, 0, 0};
    EXPECT_EQ(WF_bSetTime(handle, &neither), 1);
    EXPECT_EQ(neither.year, 2021);

    WF_stDATETIME byPath = {};
    ASSERT_EQ(WF_bFFGetTime(dir_.File("t.txt").c_str(), &byPath), 1);
    EXPECT_EQ(byPath.hour, 14);
    // 1 is not an open handle, hence error 6, the system's "invalid handle".
    EXPECT_EQ(WF_bGetTime(1, &got), 0);
    EXPECT_EQ(WF_lGetLastError(), 6);
}

// Sets the time through Windows itself, because the layer's own call refuses years before 1980.
// Noon in mid-June is far enough from New Year that no time zone shift changes the year. The file
// is opened unshared, so it must be closed again before the layer looks at it. The function
// returns void because ASSERT_NE needs that.
void SetRawWriteTime(const std::string& path, WORD year) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SYSTEMTIME parts = {};
    parts.wYear = year;
    parts.wMonth = 6;
    parts.wDay = 15;
    parts.wHour = 12;
    FILETIME time;
    SystemTimeToFileTime(&parts, &time);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

TEST_F(FileInfoTest, FFGetTimeRefusesWildcardsMissingFilesAndTimesBefore1970) {
    const std::string path = dir_.Write("old.txt", "x");
    WF_stDATETIME got = {};
    SetRawWriteTime(path, 1975);
    EXPECT_EQ(WF_bFFGetTime(path.c_str(), &got), 1);
    EXPECT_EQ(got.year, 1975);
    SetRawWriteTime(path, 1965);
    struct Case {
        std::string path;
        std::int32_t error;  // the reason left, never an earlier call's
    };
    // The first path exists but now carries the 1965 time, so its refusal comes from the date
    // alone. The wildcard is rejected as an invalid name (123), not searched for.
    const Case cases[] = {{path, 13}, {dir_.File("*.txt"), 123}, {dir_.File("missing.txt"), 2}};
    for (const Case& c : cases) {
        // Leaves error 6 from an invalid handle before each case, so a reason that was not renewed
        // would show.
        WF_bCloseFile(1);
        EXPECT_EQ(WF_bFFGetTime(c.path.c_str(), &got), 0) << c.path;
        EXPECT_EQ(WF_lGetLastError(), c.error) << c.path;
    }
    EXPECT_EQ(WF_bFFGetTime(dir_.Path().c_str(), &got), 1);  // directories too
}

TEST_F(FileInfoTest, AttributesRoundTrip) {
    const std::string path = dir_.Write("a.txt", "x");
    // Wine reports every plain file as archived, so every case keeps that bit.
    const std::uint16_t cases[] = {
        kWfAttrReadOnly | kWfAttrArchive,
        kWfAttrHidden | kWfAttrArchive,
        kWfAttrSystem | kWfAttrArchive,
        kWfAttrArchive,
        kWfAttrReadOnly | kWfAttrHidden | kWfAttrArchive,
    };
    for (std::uint16_t attributes : cases) {
        ASSERT_EQ(WF_bSetAttrib(path.c_str(), attributes), 1);
        std::uint16_t got = 0xFFFF;
        ASSERT_EQ(WF_bGetAttrib(path.c_str(), &got), 1);
        EXPECT_EQ(got, attributes);
    }
    // Besides testing the directory bit, this clears the read-only and hidden bits left by the
    // last case, and Windows refuses to delete a read-only file.
    ASSERT_EQ(WF_bSetAttrib(path.c_str(), kWfAttrDirectory), 1);  // the directory bit is ignored
    std::uint16_t got = 0xFFFF;
    ASSERT_EQ(WF_bGetAttrib(path.c_str(), &got), 1);
    EXPECT_EQ(got & (kWfAttrDirectory | kWfAttrReadOnly | kWfAttrHidden), 0);
    ASSERT_EQ(WF_bGetAttrib(dir_.Path().c_str(), &got), 1);
    EXPECT_EQ(got & kWfAttrDirectory, kWfAttrDirectory);
    EXPECT_EQ(WF_bGetAttrib(dir_.File("missing").c_str(), &got), 0);
    EXPECT_EQ(WF_lGetLastError(), 2);
}

TEST_F(FileInfoTest, LocksSizesAndCommit) {
    const std::string path = dir_.Write("l.bin", "0123456789");
    // Both opens share reading and writing; otherwise the second would fail and there would be no
    // two handles to compete for a region.
    const WfHandle mine = Open(path, kWfRead | kWfWrite | kWfOthersReadWrite);
    const WfHandle other = Open(path, kWfRead | kWfWrite | kWfOthersReadWrite);
    // Offset 2 and length 4 cover bytes 2 to 5. The other handle is therefore refused at byte 5
    // and admitted at byte 6, which checks the exact end of the region.
    EXPECT_EQ(WF_bLockFile(mine, 2, 4), 1);
    EXPECT_EQ(WF_bLockFile(other, 5, 1), 0);
    EXPECT_EQ(WF_lGetLastError(), 33);  // the region is locked by another handle
    EXPECT_EQ(WF_bLockFile(other, 6, 1), 1);
    EXPECT_EQ(WF_bUnlockFile(other, 6, 1), 1);
    // An unlock names the same offset and length as its lock. A repeat fails since nothing is
    // locked there any more, and byte 5 then becomes free for the other handle.
    EXPECT_EQ(WF_bUnlockFile(mine, 2, 4), 1);
    EXPECT_EQ(WF_lGetLastError(), 0);
    EXPECT_EQ(WF_bUnlockFile(mine, 2, 4), 0);  // no longer locked
    EXPECT_NE(WF_lGetLastError(), 0);
    EXPECT_EQ(WF_bLockFile(other, 5, 1), 1);

    EXPECT_EQ(WF_bSetSize(mine, 4), 1);
    EXPECT_EQ(WF_dwFicSize(mine), 4u);
    std::uint32_t position = 0;
    // Moving by 0 from the current position just reads it. It is 4 because changing the size
    // leaves the handle at the new end of the file.
    EXPECT_EQ(WF_bSeekFile(mine, 0, kWfSeekCurrent, &position), 1);
    EXPECT_EQ(position, 4u);
    EXPECT_EQ(WF_bCommitFile(mine), 1);
    EXPECT_EQ(WF_dwFileSize(path.c_str()), 4u);
    // A directory, a wildcard and a missing file have no size to give, so all three answer
    // 0xFFFFFFFF.
    for (const std::string& bad : {dir_.Path(), dir_.File("l.*"), dir_.File("none")}) {
        EXPECT_EQ(WF_dwFileSize(bad.c_str()), 0xFFFFFFFFu) << bad;
    }
}

TEST_F(FileInfoTest, DeleteAndRename) {
    const std::string from = dir_.Write("from.txt", "x");
    const std::string taken = dir_.Write("taken.txt", "y");
    // Renaming does not replace an existing target. The source stays in place, which the second
    // rename relies on.
    EXPECT_EQ(WF_bRenameFile(from.c_str(), taken.c_str()), 0);
    EXPECT_EQ(WF_lGetLastError(), 183);  // already exists
    const std::string to = dir_.File("to.txt");
    EXPECT_EQ(WF_bRenameFile(from.c_str(), to.c_str()), 1);
    EXPECT_EQ(WF_bIsFileExist(to.c_str()), 1);
    EXPECT_EQ(WF_bDeleteFile(to.c_str()), 1);
    EXPECT_EQ(WF_bIsFileExist(to.c_str()), 0);
    EXPECT_EQ(WF_bDeleteFile(to.c_str()), 0);
    EXPECT_EQ(WF_lGetLastError(), 2);
    EXPECT_EQ(WF_bDeleteFile(nullptr), 0);
}

TEST_F(FileInfoTest, CopyOfAReadOnlySourceIsNotReadOnly) {
    const std::string source = dir_.Write("ro.txt", "content");
    ASSERT_EQ(WF_bSetAttrib(source.c_str(), kWfAttrReadOnly), 1);
    const std::string target = dir_.File("copy.txt");
    ASSERT_EQ(WF_bCopyFile(source.c_str(), target.c_str()), 1);
    EXPECT_EQ(WF_lGetLastError(), 0);
    std::uint16_t attributes = 0;
    ASSERT_EQ(WF_bGetAttrib(target.c_str(), &attributes), 1);
    // The copy carries the archive bit alone. Had read-only been copied too, the second copy below
    // could not write over this file.
    EXPECT_EQ(attributes, kWfAttrArchive);
    EXPECT_EQ(WF_dwFileSize(target.c_str()), 7u);
    // A second copy replaces the first.
    EXPECT_EQ(WF_bCopyFile(source.c_str(), target.c_str()), 1);
    EXPECT_EQ(WF_bCopyFile(dir_.File("none").c_str(), target.c_str()), 0);
    EXPECT_EQ(WF_lGetLastError(), 2);
    // A source someone is writing without sharing reads is refused.
    const std::string busy = dir_.Write("busy.txt", "x");
    // The holder shares everything, yet its own write access clashes with the copy's open. The 2
    // that follows is the layer's code for a sharing conflict, although the missing source just
    // above gives the same number.
    Holder writer(busy, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(WF_bCopyFile(busy.c_str(), dir_.File("busy-copy.txt").c_str()), 0);
    EXPECT_EQ(WF_lGetLastError(), 2);
    // Takes the read-only bit off so that the file can be deleted afterwards.
    WF_bSetAttrib(source.c_str(), kWfAttrArchive);
}

// The system's own file calls, with the path of every open written down.
class OpenRecorder final : public SystemFiles {
public:
    // The platform object is fetched before the recorder puts itself in its place, so real_ refers
    // to the real calls and not to the recorder. The destructor takes the recorder out again, so
    // the layer is not left calling a dead object.
    OpenRecorder() : real_(PlatformSystemFiles()) { SwapSystemFiles(this); }
    ~OpenRecorder() override { SwapSystemFiles(nullptr); }
    std::vector<std::string> opened;

    std::uint32_t Open(const char* path, const OpenSpec& spec, WfSysHandle* out) override {
        // Noted before the open is tried, so failed attempts count as well. The text is copied
        // because the caller's buffer may not outlive the call.
        opened.emplace_back(path);
        return real_.Open(path, spec, out);
    }
    std::uint32_t Read(WfSysHandle f, void* b, std::uint32_t n, std::uint32_t* d) override {
        return real_.Read(f, b, n, d);
    }
    std::uint32_t Write(WfSysHandle f, const void* b, std::uint32_t n, std::uint32_t* d) override {
        return real_.Write(f, b, n, d);
    }
    std::uint32_t Seek(WfSysHandle f, std::int32_t n, int o, std::uint32_t* p) override {
        return real_.Seek(f, n, o, p);
    }
    std::uint32_t Close(WfSysHandle f) override { return real_.Close(f); }
    std::uint32_t Size(WfSysHandle f, std::uint32_t* s) override { return real_.Size(f, s); }

private:
    SystemFiles& real_;
};

TEST_F(FileInfoTest, IsShareProbesWithAndWithoutTrailingSeparator) {
    const std::string sub = dir_.File("sub");
    ASSERT_EQ(WF_bCreateDir(sub.c_str()), 1);
    struct Case {
        std::string directory;
        std::string probePrefix;
    };
    // Without the separator the probe lands beside the directory, named after it.
    const Case cases[] = {{sub + "\\", sub + "\\SH"}, {sub, sub + "SH"}};
    for (const Case& c : cases) {
        // A new recorder for each case starts with an empty list, so the count of one open belongs
        // to that case alone.
        OpenRecorder recorder;
        EXPECT_EQ(WF_nIsShare(c.directory.c_str()), 1) << c.directory;
        ASSERT_EQ(recorder.opened.size(), 1u);
        const std::string& probe = recorder.opened[0];
        EXPECT_EQ(probe.substr(0, c.probePrefix.size()), c.probePrefix);
        // The probe's name is "SH" and six more characters: a directory ending in "\sub\" gives
        // "\sub\SH" plus six, and one ending in "\sub" gives "\subSH" plus six.
        EXPECT_EQ(probe.size(), c.probePrefix.size() + 6);
        EXPECT_EQ(GetFileAttributesA(probe.c_str()), INVALID_FILE_ATTRIBUTES);  // removed again
    }
    EXPECT_EQ(WF_bIsShare((sub + "\\").c_str()), 1);
    // WF_nIsShare tells the outcomes apart, with 4 for a directory that is not there, while
    // WF_bIsShare reduces them to yes or no.
    EXPECT_EQ(WF_nIsShare(dir_.File("missing\\").c_str()), 4);
    EXPECT_EQ(WF_bIsShare(dir_.File("missing\\").c_str()), 0);
}

TEST_F(FileInfoTest, PathOperationsPutTheErrorModeBack) {
    const UINT mode = SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX;
    const UINT saved = SetErrorMode(mode);
    // The folder "none" does not exist, so the calls below take their failing paths, where a
    // forgotten restore is easiest to miss. Their results are ignored; the test is about the error
    // mode, read back by the last line.
    const std::string missing = dir_.File("none\\x.txt");
    WfHandle handle;
    WF_bOpenFile(missing.c_str(), kWfRead, &handle);
    WF_bCreateFile(missing.c_str(), kWfWrite, &handle);
    std::uint16_t attributes;
    WF_bGetAttrib(missing.c_str(), &attributes);
    WF_bSetAttrib(missing.c_str(), 0);
    WF_bDeleteFile(missing.c_str());
    WF_bCopyFile(missing.c_str(), missing.c_str());
    WF_dwFileSize(missing.c_str());
    WF_stDATETIME time;
    WF_bFFGetTime(missing.c_str(), &time);
    WF_bCreateDir(missing.c_str());
    WF_bRemoveDir(missing.c_str());
    WF_nIsShare(missing.c_str());
    EXPECT_EQ(SetErrorMode(saved), mode);
}

}  // namespace
}  // namespace kv::fileservices::test
