// What a host meets through KV551FIC.dll's exports: refused times, the reason every failing call
// leaves, the caller's buffer size, and the measured size of a menu text.
#include <functional>

#include "HostExports.h"
#include "LayerFixture.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {
namespace {

// Works through function pointers taken from the loaded library, as a host program would. The
// order of the members matters: host is constructed first because lastError, init and fin are
// looked up in it while the object is being built. A failed load stops in SetUp, before a test
// body runs.
class HostCalls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Loaded()); }

    HostLibrary host;
    TempDir dir;
    const decltype(&WF_lGetLastError) lastError = KV_HOST_EXPORT(host, WF_lGetLastError);
    const decltype(&WF_bInitModule) init = KV_HOST_EXPORT(host, WF_bInitModule);
    const decltype(&WF_bFinModule) fin = KV_HOST_EXPORT(host, WF_bFinModule);
};

TEST_F(HostCalls, SetTimeRefusesWhatThePackedFormCannotHold) {
    const auto create = KV_HOST_EXPORT(host, WF_bCreateFile);
    const auto close = KV_HOST_EXPORT(host, WF_bCloseFile);
    const auto setTime = KV_HOST_EXPORT(host, WF_bSetTime);
    const auto getTime = KV_HOST_EXPORT(host, WF_bGetTime);
    // Files can be opened only after this call. It is matched by fin() at the end, once the file
    // is closed.
    ASSERT_EQ(init(0, 0, nullptr), 1);
    WfHandle file = -1;
    ASSERT_EQ(create(dir.File("t.txt").c_str(), kWfRead | kWfWrite, &file), 1);
    // The reference time has an even number of seconds, so it survives the two-second steps and
    // can be compared exactly after every refusal.
    WF_stDATETIME known = {2001, 2, 3, 4, 5, 6};
    ASSERT_EQ(setTime(file, &known), 1);

    // The packed form runs from 1980 to 2107, so 1979 and 2108 fail on either side. The others
    // have a field out of range or a day the month lacks: February 29 is refused for 2023 but
    // stored for 2024 below.
    const WF_stDATETIME refused[] = {
        {1975, 1, 1, 12, 0, 0},  {2150, 1, 1, 12, 0, 0},     {1900, 1, 1, 12, 0, 0},
        {2024, 13, 1, 12, 0, 0}, {2024, 2, 30, 12, 0, 0},    {2023, 2, 29, 12, 0, 0},
        {2024, 1, 1, 24, 0, 0},  {2024, 1, 1, 12, 60, 0},    {2024, 1, 1, 12, 0, 60},
        {2108, 1, 1, 0, 0, 0},   {1979, 12, 31, 23, 59, 58},
    };
    // Each entry is copied because the call takes a writable record and may fill it in.
    for (WF_stDATETIME time : refused) {
        EXPECT_EQ(setTime(file, &time), 0) << time.year << "-" << time.month << "-" << time.day;
        EXPECT_EQ(lastError(), 87) << time.year << "-" << time.month << "-" << time.day;
        WF_stDATETIME now = {};
        ASSERT_EQ(getTime(file, &now), 1);
        // Comparing the whole record also catches a refusal that had already changed part of the
        // time.
        EXPECT_EQ(std::memcmp(&now, &known, sizeof now), 0) << "the file's time is unchanged";
    }
    // The first and last years that fit, and a leap day. All have even seconds, so they must read
    // back unchanged.
    const WF_stDATETIME stored[] = {
        {1980, 1, 1, 12, 0, 0}, {2107, 12, 31, 23, 59, 58}, {2024, 2, 29, 7, 8, 10}};
    for (WF_stDATETIME time : stored) {
        // Kept apart from the record handed to the call, so the comparison does not depend on what
        // the call writes there.
        const WF_stDATETIME wanted = time;
        EXPECT_EQ(setTime(file, &time), 1) << wanted.year;
        WF_stDATETIME now = {};
        ASSERT_EQ(getTime(file, &now), 1);
        EXPECT_EQ(std::memcmp(&now, &wanted, sizeof now), 0) << wanted.year;
    }
    EXPECT_EQ(close(file), 1);
    EXPECT_EQ(fin(), 1);
}

// Each case runs right after a call that succeeded and cleared the last error, so a failure that
// leaves 0, or keeps an older reason, shows.
TEST_F(HostCalls, EveryFailureLeavesARealReason) {
    // This test does not call init(). The cases "OpenFile before init" and "FinModule unmatched"
    // depend on that, so adding it would make them succeed.
    const auto getAttrib = KV_HOST_EXPORT(host, WF_bGetAttrib);
    const auto infoDisk = KV_HOST_EXPORT(host, WF_bInfoDisk);
    const auto uncFreeEx = KV_HOST_EXPORT(host, WF_bUNCDiskFreeEx);
    const auto diskFree = KV_HOST_EXPORT(host, WF_lDiskFree);
    const auto open = KV_HOST_EXPORT(host, WF_bOpenFile);
    const auto fileSize = KV_HOST_EXPORT(host, WF_dwFileSize);
    const auto ffGetTime = KV_HOST_EXPORT(host, WF_bFFGetTime);
    const auto findFirst = KV_HOST_EXPORT(host, WF_bFindFirst);
    const auto findNext = KV_HOST_EXPORT(host, WF_bFindNext);
    const auto findClose = KV_HOST_EXPORT(host, WF_bFindClose);
    const auto createDir = KV_HOST_EXPORT(host, WF_bCreateDir);
    const auto registrySet = KV_HOST_EXPORT(host, WF_bRegistrySetValueByName);
    const auto versionString = KV_HOST_EXPORT(host, WF_bGetInfoEXE);
    const auto uncGetDrive = KV_HOST_EXPORT(host, WF_bUNCGetDrive);

    const std::string existing = dir.Write("here.txt", "x");
    const std::string missing = dir.File("missing.txt");
    double value = 0;
    WF_stDATETIME time = {};
    WF_stFIND find = {};
    char text[64] = {};
    struct Case {
        const char* what;
        std::function<std::int64_t()> call;
        // Sixty-four bits hold both kinds of failure value apart: the signed -1 stays -1, while
        // the unsigned 0xFFFFFFFF becomes 4294967295.
        std::int64_t failure;  // what the call answers when it fails
        std::int32_t error;    // the reason, or 0 for any non-zero one
    };
    // The order counts for the find cases: "FindNext closed" uses the record left by the failed
    // search before it. The lambdas capture the locals by reference, so those must outlive the
    // loop. An error of 0 in a row is for reasons that may differ from one system to another.
    const Case cases[] = {
        {"InfoDisk bad letter", [&] { return infoDisk("1:\\", nullptr, 0, &value); }, -1, 15},
        {"InfoDisk missing drive", [&] { return infoDisk("Q:\\", nullptr, 1, &value); }, 0, 0},
        {"UNCDiskFreeEx",
         [&] { return uncFreeEx("\\\\kvnoserver\\kvnoshare", nullptr, 0, &value); }, 0, 0},
        {"DiskFree", [&] { return diskFree('Q', 0); }, -1, 0},
        {"OpenFile before init",
         [&] {
             WfHandle h = 0;
             return open(existing.c_str(), kWfRead, &h);
         },
         0, 1},
        {"FinModule unmatched", [&] { return fin(); }, 0, 1},
        {"FileSize missing", [&] { return fileSize(missing.c_str()); }, 0xFFFFFFFFu, 2},
        {"FileSize directory", [&] { return fileSize(dir.Path().c_str()); }, 0xFFFFFFFFu, 5},
        {"FFGetTime missing", [&] { return ffGetTime(missing.c_str(), &time); }, 0, 2},
        {"FFGetTime wildcards", [&] { return ffGetTime(dir.File("*.txt").c_str(), &time); }, 0,
         123},
        {"FindFirst no match", [&] { return findFirst(dir.File("*.none").c_str(), &find, 0); }, 0,
         2},
        {"FindFirst none passes", [&] { return findFirst(dir.File("*").c_str(), &find, 0x10); }, 0,
         18},
        {"FindNext closed", [&] { return findNext(&find); }, 0, 18},
        {"FindClose label",
         [&] {
             WF_stFIND label = {};
             label.search = 0;
             return findClose(&label);
         },
         0, 6},
        {"CreateDir null", [&] { return createDir(nullptr); }, 0, 87},
        {"RegistrySet missing key",
         [&] {
             return registrySet("HKEY_CURRENT_USER\\Software\\KvNoSuchKey", "v", "x", 2, REG_SZ);
         },
         0, 2},
        {"GetInfoEXE missing",
         [&] { return versionString(missing.c_str(), "FileVersion", text, 64); }, 0, 0},
        {"UNCGetDrive small buffer", [&] { return uncGetDrive(text, 2); }, 0, 122},
    };
    for (const Case& c : cases) {
        // Asking for attributes with a null output still succeeds and sets the last error to 0.
        // The next line confirms this, so whatever is found after the case was put there by the
        // case itself.
        ASSERT_EQ(getAttrib(existing.c_str(), nullptr), 1);
        ASSERT_EQ(lastError(), 0);
        EXPECT_EQ(c.call(), c.failure) << c.what;
        if (c.error != 0) {
            EXPECT_EQ(lastError(), c.error) << c.what;
        } else {
            EXPECT_NE(lastError(), 0) << c.what;
        }
    }
}

TEST_F(HostCalls, UncGetDriveKeepsToTheCallersSize) {
    const auto uncGetDrive = KV_HOST_EXPORT(host, WF_bUNCGetDrive);
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof current, current);
    // The expected answer is the first two characters of the current directory, which makes sense
    // only if it starts with a drive letter and not with a network name.
    ASSERT_EQ(current[1], ':');
    const std::string root(current, 2);

    char buffer[16];
    // The 'z' filling marks the bytes the call has not touched. A root such as "C:" takes three
    // bytes with its terminating 0, so size 3 just fits and buffer[3] must still be 'z'.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(uncGetDrive(buffer, 3), 1);
    EXPECT_STREQ(buffer, root.c_str());
    EXPECT_EQ(buffer[3], 'z');

    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(uncGetDrive(buffer, 2), 0);  // no room for the terminating 0: nothing is cut
    // A buffer that is too small gets an empty string, and nothing after the first byte is
    // written.
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'z');
    EXPECT_EQ(buffer[2], 'z');

    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(uncGetDrive(buffer, 0), 1);  // 0: the size of the callers that predate it
    EXPECT_STREQ(buffer, root.c_str());
}

TEST_F(HostCalls, MenuTextSizeIsTheMenuFontsTextExtent) {
    const auto menuSize = KV_HOST_EXPORT(host, WF_bTailleMenu);
    NONCLIENTMETRICSA metrics = {};
    // Windows reads the structure's size from this field, so it has to be set before the call.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    const HDC screen = GetDC(nullptr);
    // The font selected before is kept because the new one must be deselected before it is
    // deleted. Hence the order at the end: select the old font, release the screen, delete the
    // font.
    const HGDIOBJ previous = SelectObject(screen, font);
    struct Case {
        const char* text;
        const char* shown;  // what the menu shows: '&' marks the next letter
    };
    const Case cases[] = {{"Fichier", "Fichier"},
                          {"Enregistrer sous...", "Enregistrer sous..."},
                          {"&Imprimer", "Imprimer"},
                          {"W", "W"}};
    for (const Case& c : cases) {
        SIZE extent = {};
        // The expected size is measured on the text without its '&', while the layer gets the text
        // with it. "&Imprimer" must come out as wide as "Imprimer", so counting the marker would
        // fail.
        GetTextExtentPoint32A(screen, c.shown, static_cast<int>(std::strlen(c.shown)), &extent);
        std::int16_t width = 0;
        std::int16_t height = 0;
        EXPECT_EQ(menuSize(c.text, &width, &height), 1);
        EXPECT_EQ(width, extent.cx) << c.text;
        EXPECT_EQ(height, extent.cy) << c.text;
    }
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
}

}  // namespace
}  // namespace kv::fileservices::test
