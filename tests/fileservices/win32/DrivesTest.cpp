// Current directory and drive, drive types, disk figures and network roots under Wine, where
// C: is the prefix's drive and Z: maps to "/".
#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {
namespace {

// Asks Windows directly, so the tests compare the layer with the system and not with itself. The
// buffer starts zeroed, which makes a call that writes nothing come back as an empty string.
std::string CurrentDir() {
    char buffer[MAX_PATH * 2] = {};
    GetCurrentDirectoryA(sizeof buffer, buffer);
    return buffer;
}

// The current directory belongs to the whole process, so a test that moves it would disturb those
// run after it. SetUp notes it and TearDown goes back before the base fixture is torn down,
// because Windows will not remove a directory that is still current.
class DrivesTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        saved_ = CurrentDir();
    }
    void TearDown() override {
        SetCurrentDirectoryA(saved_.c_str());
        LayerFixture::TearDown();
    }
    std::string saved_;
};

// The call shortens the path inside the caller's own buffer, which is why the text is copied to a
// writable, zero-terminated vector. Three blanks go in, and the same buffer must then read as the
// bare path.
TEST_F(DrivesTest, SetCurDirTrimsTrailingBlanksInTheCallersText) {
    std::string text = dir_.Path() + "   ";
    std::vector<char> path(text.begin(), text.end());
    path.push_back('\0');
    ASSERT_EQ(WF_bSetCurDir(path.data()), 1);
    EXPECT_EQ(std::string(path.data()), dir_.Path());
    EXPECT_STRCASEEQ(CurrentDir().c_str(), dir_.Path().c_str());
    char buffer[300];
    // Drive 0 stands for the current drive, while a letter in either case names one. Both
    // questions give the same answer here because the temporary directory is on C:.
    ASSERT_EQ(WF_bGetCurDir(0, buffer, sizeof buffer), 1);
    EXPECT_STRCASEEQ(buffer, dir_.Path().c_str());
    ASSERT_EQ(WF_bGetCurDir('c', buffer, sizeof buffer), 1);
    EXPECT_STRCASEEQ(buffer, dir_.Path().c_str());  // the drive keeps its own directory
    EXPECT_EQ(WF_bGetCurDir(0, buffer, 3), 0);
    EXPECT_EQ(WF_lGetLastError(), 34);  // the run-time library's "result too large"
    // A writable array and not a literal, since the call may edit its argument. Error 3 is the
    // system's "path not found".
    char missing[] = "C:\\no\\such\\dir";
    EXPECT_EQ(WF_bSetCurDir(missing), 0);
    EXPECT_EQ(WF_lGetLastError(), 3);
}

TEST_F(DrivesTest, CurrentDriveChanges) {
    ASSERT_EQ(WF_bSetDrive('z'), 1);
    EXPECT_EQ(WF_cGetDrive(), 'Z');
    char buffer[300];
    ASSERT_EQ(WF_bUNCGetDrive(buffer, 0), 1);
    EXPECT_STREQ(buffer, "Z:");
    ASSERT_EQ(WF_bSetDrive('C'), 1);
    EXPECT_EQ(WF_cGetDrive(), 'C');
    // Closing a handle that is not open leaves error 6 behind. The two checks after the failed
    // drive change then show that it recorded a reason of its own and did not keep the old one.
    WF_bCloseFile(1);
    EXPECT_EQ(WF_bSetDrive('Q'), 0);
    EXPECT_NE(WF_lGetLastError(), 0);
    EXPECT_NE(WF_lGetLastError(), 6);
    EXPECT_EQ(WF_cGetDrive(), 'C');
    // Asking whether a drive is ready, present or not, must leave the process where it was.
    const std::string before = CurrentDir();
    EXPECT_EQ(WF_bIsDriveReady('Z'), 1);
    EXPECT_EQ(WF_bIsDriveReady('Q'), 0);
    EXPECT_EQ(WF_bUNCIsDriveReady("Z:\\tmp"), 1);
    EXPECT_EQ(CurrentDir(), before);
}

TEST_F(DrivesTest, DriveTypesAndVolumeFlags) {
    struct Case {
        char drive;
        std::uint16_t type;
    };
    const Case cases[] = {{'C', 3}, {'c', 3}, {'Q', 1}};
    for (const Case& c : cases) {
        // Every bit is set beforehand so that an untouched value can be told from a written one:
        // 0xFFFF & ~15 is 0xFFF0, which would fail the check for existing drives. For those, just
        // the low four bits may be used.
        std::uint16_t flags = 0xFFFF;
        EXPECT_EQ(WF_wDriveType(c.drive, &flags), c.type) << c.drive;
        if (c.type > 1) {
            EXPECT_EQ(flags & 8, 8) << c.drive;  // long names
            EXPECT_EQ(flags & ~15, 0) << c.drive;
        } else {
            EXPECT_EQ(flags, 0xFFFF) << c.drive;  // left alone for a missing root
        }
    }
    // The flags pointer may be null. For Z: the test asks just for a type above 1, the "no such
    // root" answer, because what lies behind "/" depends on the machine.
    EXPECT_GT(WF_wDriveType('Z', nullptr), 1);
    EXPECT_EQ(WF_wUNCDriveType("c:\\windows", nullptr), 3);
}

TEST_F(DrivesTest, DiskInformationByKind) {
    DWORD sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &sectorsPerCluster, &bytesPerSector, &freeClusters,
                                  &totalClusters));
    ULARGE_INTEGER available, total, free;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &free));
    // The cast comes first so that the products are computed as doubles. With 8 sectors of 512
    // bytes and 10,000,000 clusters the total is 40,960,000,000, far beyond 32 bits.
    const double clusterBytes = static_cast<double>(sectorsPerCluster) * bytesPerSector;
    struct Case {
        std::uint16_t kind;
        double expected;
    };
    // Kind 7 is not a known figure: the call still answers 1, and the value -1.0 is what tells the
    // caller.
    const Case cases[] = {
        {0, static_cast<double>(available.QuadPart)}, {1, clusterBytes * totalClusters},
        {2, static_cast<double>(bytesPerSector)},     {3, static_cast<double>(sectorsPerCluster)},
        {4, static_cast<double>(totalClusters)},      {7, -1.0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(WF_bInfoDisk("C:\\windows", nullptr, c.kind, &value), 1) << c.kind;
        // Free space moves while other programs write: within a megabyte is the same answer.
        EXPECT_NEAR(value, c.expected, c.kind == 0 ? 1048576.0 : 0.0) << c.kind;
    }
    const double freeBytes = static_cast<double>(available.QuadPart);
    // The result is a signed 32-bit number, so larger amounts stop at 2147483647: with 4 GB free
    // the answer is that limit, not a wrapped or negative number.
    const std::int32_t clamped = WF_lDiskFree('c', 0);
    if (freeBytes > 2147483647.0) {
        EXPECT_EQ(clamped, 2147483647);
    } else {
        EXPECT_NEAR(clamped, freeBytes, 1048576.0);
    }
    EXPECT_EQ(WF_lDiskFree('C', 2), static_cast<std::int32_t>(bytesPerSector));
    EXPECT_EQ(WF_lUNCDiskFree("C:\\", nullptr, 3), static_cast<std::int32_t>(sectorsPerCluster));
    double value = 0;
    EXPECT_EQ(WF_bUNCDiskFreeEx(nullptr, nullptr, 2, &value), 1);  // the current drive
    EXPECT_EQ(value, bytesPerSector);
}

TEST_F(DrivesTest, MissingDrivesAndLetters) {
    EXPECT_EQ(WF_lDiskFree('Q', 0), -1);
    EXPECT_EQ(WF_lDiskFree('1', 0), -1);
    double value = 0;
    EXPECT_EQ(WF_bInfoDisk("1", nullptr, 0, &value), -1);  // not a letter: non-zero, no value
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(WF_bInfoDisk("Q:\\", nullptr, 0, &value), 0);
    EXPECT_EQ(value, -1.0);
}

// SetErrorMode returns the mode it replaces. The last line uses this to put the saved mode back
// and, in the same call, check that the failing network calls left the test's mode in force.
TEST_F(DrivesTest, NetworkRootsThatCannotBeReachedFailAndRestoreTheErrorMode) {
    const UINT mode = SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX;
    const UINT saved = SetErrorMode(mode);
    const std::string before = CurrentDir();
    const char* share = "\\\\kvnosuchserver\\share\\dir";
    double value = 0;
    EXPECT_EQ(WF_bInfoDisk(share, "secret", 0, &value), 0);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(WF_lUNCDiskFree(share, nullptr, 1), -1);
    EXPECT_EQ(WF_bUNCSetDrive(share), 0);
    EXPECT_EQ(WF_bUNCIsDriveReady(share), 0);
    char buffer[300] = "unchanged";
    EXPECT_EQ(WF_bUNCGetCurDir(share, buffer, sizeof buffer), 0);
    EXPECT_EQ(CurrentDir(), before);
    EXPECT_EQ(SetErrorMode(saved), mode);
}

// With a drive letter in front, the letter alone decides which directory is reported, so the rest
// of the path need not exist.
TEST_F(DrivesTest, DriveLetterPathsGoToTheDriveOperations) {
    char viaPath[300], direct[300];
    ASSERT_EQ(WF_bUNCGetCurDir("c:\\anything", viaPath, sizeof viaPath), 1);
    ASSERT_EQ(WF_bGetCurDir('C', direct, sizeof direct), 1);
    EXPECT_STREQ(viaPath, direct);
    ASSERT_EQ(WF_bUNCSetDrive("Z:\\tmp"), 1);
    EXPECT_EQ(WF_cGetDrive(), 'Z');
}

TEST_F(DrivesTest, CreateAndRemoveDirectories) {
    std::string here = dir_.Path();
    // The layer gets a writable copy because it may trim the text in place. Moving here first is
    // what makes the bare name "made" land in the temporary directory, as the absolute path
    // checked below confirms.
    ASSERT_EQ(WF_bSetCurDir(&here[0]), 1);
    EXPECT_EQ(WF_bCreateDir("made"), 1);  // relative to the current directory
    EXPECT_EQ(GetFileAttributesA(dir_.File("made").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(WF_bCreateDir("made"), 0);
    EXPECT_EQ(WF_lGetLastError(), 183);
    EXPECT_EQ(WF_bCreateDir("a\\b"), 0);  // one level only
    EXPECT_EQ(WF_lGetLastError(), 3);
    dir_.Write("made\\f.txt", "x");
    EXPECT_EQ(WF_bRemoveDir(dir_.File("made").c_str()), 0);  // not empty
    EXPECT_EQ(WF_lGetLastError(), 145);
    DeleteFileA(dir_.File("made\\f.txt").c_str());
    EXPECT_EQ(WF_bRemoveDir(dir_.File("made").c_str()), 1);
}

// The 400-character name exceeds both MAX_PATH (260) and the usual 255-character limit for one
// name, and the server name has 600. Each call must answer with its ordinary failure value, such
// as 4 from the share probe, which a missing directory also gives.
TEST_F(DrivesTest, PathsBeyond260CharactersDoNotOverrun) {
    const std::string deep = dir_.Path() + "\\" + std::string(400, 'd') + "\\x.txt";
    std::uint16_t attributes = 0;
    EXPECT_EQ(WF_bGetAttrib(deep.c_str(), &attributes), 0);
    EXPECT_EQ(WF_bIsFileExist(deep.c_str()), 0);
    EXPECT_EQ(WF_dwFileSize(deep.c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(WF_bCreateDir(deep.c_str()), 0);
    std::string share = "\\\\" + std::string(600, 's') + "\\share";
    double value = 0;
    EXPECT_EQ(WF_bInfoDisk(share.c_str(), nullptr, 0, &value), 0);
    EXPECT_EQ(WF_nIsShare(deep.c_str()), 4);
    WF_stFIND find = {};
    EXPECT_EQ(WF_bFindFirst(deep.c_str(), &find, 0), 0);
}

}  // namespace
}  // namespace kv::fileservices::test
