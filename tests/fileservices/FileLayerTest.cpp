// The file-handle core on both targets: handle numbering and reuse, the table's capacity, reads
// at the end of a file, seeks, the last error, and failures injected through the system seam.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "LayerFixture.h"
#include "ProcessCounters.h"
#include "TempDir.h"
#include "fileservices/FileLayer.h"
#include "fileservices/core/SystemFiles.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace kv::fileservices::test {
namespace {

using FileLayerTest = LayerFixture;

// Drives the WF_ file calls in two settings: LayerFixture runs them over real files in a scratch
// directory, while InjectedFailureTest swaps in a ScriptedSystem whose calls return chosen error
// codes. The FileLayerLife tests use neither, because they need to start from an uninitialised
// layer. The handle table, the initialisation count and the last error outlive a single test, so
// each test has to leave the layer finalised for the next. The last error is read straight after
// the call under test, before another call can change it.
TEST_F(FileLayerTest, HandlesStartAtTwoAndTheLastClosedIsReusedFirst) {
    const std::string path = dir_.Write("a.txt", "abc");
    EXPECT_EQ(Open(path), 2);
    EXPECT_EQ(Open(path), 3);
    EXPECT_EQ(Open(path), 4);
    // Slots are freed in the order 2, 4, so the next opens take 4, then 2, and a fresh slot 5 only
    // when no freed one is left.
    EXPECT_EQ(WF_bCloseFile(2), 1);
    EXPECT_EQ(WF_bCloseFile(4), 1);
    EXPECT_EQ(Open(path), 4);
    EXPECT_EQ(Open(path), 2);
    EXPECT_EQ(Open(path), 5);
}

TEST_F(FileLayerTest, CloseRefusesHandlesThatAreNotOpenSlots) {
    // 1 lies just below the first handle, 2 is in range but not open here, and 1026 is one past
    // the end, since 1024 slots starting at 2 finish at 1025.
    for (WfHandle handle : {WfHandle{-1}, WfHandle{0}, WfHandle{1}, WfHandle{2}, WfHandle{1026}}) {
        EXPECT_EQ(WF_bCloseFile(handle), 0) << handle;
        EXPECT_EQ(WF_lGetLastError(), 6) << handle;
        EXPECT_EQ(WF_hGetH32(handle), -1) << handle;
    }
}

#ifndef _WIN32
// Lifts the soft limit only when it is below the wanted value and the hard limit leaves room for
// it. In other cases the limit stays as it is, without a report to the caller.
void RaiseDescriptorLimit(rlim_t wanted) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < wanted && limit.rlim_max >= wanted) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
#endif

TEST_F(FileLayerTest, TheTableHolds1024FilesAndThe1025thOpenFails) {
#ifndef _WIN32
    // A soft limit of 1024 descriptors is common and the standard streams already take some of
    // them, so without this the system could refuse an open before the table is full.
    RaiseDescriptorLimit(2048);
#endif
    const std::string path = dir_.Write("many.txt", "x");
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(Open(path), 2 + i);
    // Starts at 0 so that the -1 below proves the failed open wrote to it.
    WfHandle handle = 0;
    EXPECT_EQ(WF_bOpenFile(path.c_str(), kReadShared, &handle), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(WF_lGetLastError(), 4);
    // A create that finds no slot must not have emptied the file first.
    EXPECT_EQ(WF_bCreateFile(path.c_str(), kWfWrite | kWfOthersReadWrite, &handle), 0);
    EXPECT_EQ(WF_lGetLastError(), 4);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "x");
    // Frees one slot in the middle of a full table, so the next open can only succeed by finding
    // exactly that one.
    EXPECT_EQ(WF_bCloseFile(700), 1);
    EXPECT_EQ(Open(path), 700);
}

TEST_F(FileLayerTest, TwentyThousandOpensAndClosesLeaveHandlesAndMemoryFlat) {
    const std::string path = dir_.Write("soak.txt", "soak");
    // A failed ASSERT inside the lambda leaves only the lambda, so the rest of that cycle is
    // skipped but the comparisons at the end still run.
    auto cycle = [&](int count) {
        for (int i = 0; i < count; ++i) {
            WfHandle handle = -1;
            ASSERT_EQ(WF_bOpenFile(path.c_str(), kReadShared, &handle), 1) << i;
            char byte = 0;
            ASSERT_EQ(WF_bReadFile(handle, &byte, 1, nullptr), 1) << i;
            ASSERT_EQ(WF_bCloseFile(handle), 1) << i;
        }
    };
    cycle(2000);  // caches of the system and the run-time library settle first
    const ProcessCounters before = ProcessCounters::Now();
    cycle(18000);
    const ProcessCounters after = ProcessCounters::Now();
    std::fprintf(stderr, "open handles %ld -> %ld, private memory %ld -> %ld KB\n", before.handles,
                 after.handles, before.privateKb, after.privateKb);
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    // Memory may drift a little, so it gets a bound instead of equality. 512 KB over 18000 cycles
    // is about 29 bytes each: a leak of 32 bytes per cycle would add some 562 KB and fail.
    EXPECT_LT(after.privateKb - before.privateKb, 512);
}

TEST_F(FileLayerTest, OpenOfAMissingFileRecordsFileNotFound) {
    WfHandle handle = 0;
    EXPECT_EQ(WF_bOpenFile(dir_.File("missing.txt").c_str(), kWfRead, &handle), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(WF_lGetLastError(), 2);
}

TEST_F(FileLayerTest, CreateEmptiesAnExistingFileAndWritesReadBack) {
    const std::string path = dir_.Write("c.txt", "old content");
    WfHandle handle = 0;
    // Read is asked for together with write, so that the same handle can read back what it wrote.
    ASSERT_EQ(WF_bCreateFile(path.c_str(), kWfRead | kWfWrite, &handle), 1);
    EXPECT_EQ(WF_dwFicSize(handle), 0u);
    EXPECT_EQ(WF_bWriteFile(handle, "hello", 5), 1);
    EXPECT_EQ(WF_dwFicSize(handle), 5u);
    std::uint32_t position = 99;
    // The write left the position at 5, the end of the file. From offset 1 only four bytes remain,
    // so the read of 8 below succeeds with a count of 4.
    EXPECT_EQ(WF_bSeekFile(handle, 1, kWfSeekStart, &position), 1);
    EXPECT_EQ(position, 1u);
    // Zero-filled, so the four bytes read are followed by a terminator and can be compared as
    // text.
    char buffer[8] = {};
    std::uint32_t got = 0;
    EXPECT_EQ(WF_bReadFile(handle, buffer, 8, &got), 1);
    EXPECT_EQ(got, 4u);
    EXPECT_STREQ(buffer, "ello");
}

TEST_F(FileLayerTest, ReadsAtTheEndOfTheFile) {
    const WfHandle handle = Open(dir_.Write("r.txt", "abcd"));
    char buffer[4];
    EXPECT_EQ(WF_bReadFile(handle, buffer, 4, nullptr), 1);
    // Without an out count only a full read succeeds; a short read is no system failure.
    EXPECT_EQ(WF_bReadFile(handle, buffer, 4, nullptr), 0);
    EXPECT_EQ(WF_lGetLastError(), 0);
    // 77 shows that a read at the end stores a count of 0 and does not just leave the variable
    // alone.
    std::uint32_t got = 77;
    EXPECT_EQ(WF_bReadFile(handle, buffer, 4, &got), 1);
    EXPECT_EQ(got, 0u);
}

TEST_F(FileLayerTest, SeekWithAnUnknownOriginRecordsABadParameter) {
    const WfHandle handle = Open(dir_.Write("s.txt", "0123456789"));
    WF_bCloseFile(1);  // leaves 6 behind, which must not pass for the seek's reason
    ASSERT_EQ(WF_lGetLastError(), 6);
    for (std::int16_t origin : {std::int16_t{3}, std::int16_t{-1}}) {
        EXPECT_EQ(WF_bSeekFile(handle, 0, origin, nullptr), 0);
        EXPECT_EQ(WF_lGetLastError(), 87);
    }
    struct Case {
        std::int32_t distance;
        std::int16_t origin;
        std::uint32_t expected;
    };
    // The cases depend on their order, since the second starts where the first ended: 4 from the
    // start, 2 further on is 6, and 3 back from the end of the ten bytes is 7.
    const Case cases[] = {{4, kWfSeekStart, 4}, {2, kWfSeekCurrent, 6}, {-3, kWfSeekEnd, 7}};
    for (const Case& c : cases) {
        std::uint32_t position = 0;
        EXPECT_EQ(WF_bSeekFile(handle, c.distance, c.origin, &position), 1);
        EXPECT_EQ(position, c.expected);
    }
    // A target before the start of the file is refused. The test asks only that some reason is
    // recorded, not which one.
    EXPECT_EQ(WF_bSeekFile(handle, -100, kWfSeekStart, nullptr), 0);
    EXPECT_NE(WF_lGetLastError(), 0);
}

TEST(FileLayerLife, InitAndFinCount) {
    // The refused call must not lower the count. If it went to -1, the two initialisations below
    // would bring it to 1, the next finalisation would end the layer, and the open after it would
    // fail.
    EXPECT_EQ(WF_bFinModule(), 0);
    EXPECT_EQ(WF_lGetLastError(), 1);
    ASSERT_EQ(WF_bInitModule(0, 0, nullptr), 1);
    ASSERT_EQ(WF_bInitModule(0, 0, nullptr), 1);
    EXPECT_EQ(WF_bFinModule(), 1);
    // Still initialised once: the table is alive.
    TempDir dir;
    WfHandle handle = 0;
    ASSERT_EQ(WF_bOpenFile(dir.Write("l.txt", "z").c_str(), kWfRead, &handle), 1);
    EXPECT_EQ(handle, 2);
    EXPECT_EQ(WF_bCloseFile(handle), 1);
    EXPECT_EQ(WF_bFinModule(), 1);
    EXPECT_EQ(WF_bFinModule(), 0);
    EXPECT_EQ(WF_hGetH32(2), -1);
}

TEST(FileLayerLife, ShareCompatReturnsThePreviousFlag) {
    // Each call hands back the flag it replaces, 0 and then 1. The second call also puts the flag
    // back to 0 for later tests.
    EXPECT_EQ(WF_bShareCompat(1), 0);
    EXPECT_EQ(WF_bShareCompat(0), 1);
    EXPECT_EQ(WF_bSeekFileEx(1, 2, 3, 4), 0);
    EXPECT_EQ(WF_bFileSizeEx(1, 2), 0);
    EXPECT_EQ(WF_bFlushFile(5), 1);
}

// Every failing call leaves a reason, never 0 and never an earlier call's: each case runs after a
// call that succeeded and cleared the last error.
TEST(FileLayerLife, FailuresBeforeInitialisationLeaveAReason) {
    TempDir dir;
    const std::string path = dir.Write("kept.txt", "kept");
    struct Case {
        const char* what;
        // Held as a callable so that it runs inside the loop, after the layer has been initialised
        // and finalised again, and not while the table is being built.
        std::function<WfBool()> call;
        std::int32_t error;
    };
    WfHandle handle = 0;
    const Case cases[] = {
        {"open", [&] { return WF_bOpenFile(path.c_str(), kWfRead, &handle); }, 1},
        {"create", [&] { return WF_bCreateFile(path.c_str(), kWfWrite, &handle); }, 1},
        {"fin", [] { return WF_bFinModule(); }, 1},
        {"seekex", [] { return WF_bSeekFileEx(1, 2, 3, 4); }, 120},
        {"sizeex", [] { return WF_bFileSizeEx(1, 2); }, 120},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(WF_bInitModule(0, 0, nullptr), 1);
        WfHandle probe = -1;
        ASSERT_EQ(WF_bOpenFile(path.c_str(), kWfRead, &probe), 1);
        ASSERT_EQ(WF_bCloseFile(probe), 1);
        ASSERT_EQ(WF_lGetLastError(), 0);
        ASSERT_EQ(WF_bFinModule(), 1);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(WF_lGetLastError(), c.error) << c.what;
        // The first letter picks out "open" and "create", the two cases that take the handle and
        // must set it to -1. The others leave the 0 it had before the round.
        EXPECT_EQ(handle, c.what[0] == 'o' || c.what[0] == 'c' ? -1 : 0) << c.what;
        handle = 0;
    }
    // The refused create left the file as it was.
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "kept");
}

// A system whose calls fail or split as a test tells it to, over in-memory files.
class ScriptedSystem final : public SystemFiles {
public:
    std::vector<std::uint32_t> readErrors;  // consumed one per read; 0 when empty
    // Caps what one read delivers: a request for 10 bytes takes four reads, of 3, 3, 3 and 1.
    std::uint32_t readChunk = 3;
    // When not 0, Open returns it before it writes a handle or advances nextHandle.
    std::uint32_t sharingOnOpen = 0;
    int closes = 0;
    // Goes up by one per successful open, so an unchanged value proves that no open got through to
    // the system.
    int nextHandle = 500;

    std::uint32_t Open(const char*, const OpenSpec&, WfSysHandle* out) override {
        if (sharingOnOpen) return sharingOnOpen;
        *out = nextHandle++;
        return 0;
    }
    // Delivers bytes and a count even when it also returns an error, so a caller has to add up the
    // count before it looks at the code. Errors leave the list from the front, one per call.
    std::uint32_t Read(WfSysHandle, void* buffer, std::uint32_t count,
                       std::uint32_t* done) override {
        const std::uint32_t n = count < readChunk ? count : readChunk;
        std::memset(buffer, 'r', n);
        *done = n;
        if (readErrors.empty()) return 0;
        const std::uint32_t error = readErrors.front();
        readErrors.erase(readErrors.begin());
        return error;
    }
    std::uint32_t Write(WfSysHandle, const void*, std::uint32_t, std::uint32_t* done) override {
        *done = 1;  // a disk that takes one byte and is then full
        return 0;
    }
    std::uint32_t Seek(WfSysHandle, std::int32_t, int, std::uint32_t*) override { return 131; }
    std::uint32_t Close(WfSysHandle) override {
        ++closes;
        return 0;
    }
    std::uint32_t Size(WfSysHandle, std::uint32_t*) override { return 5; }
};

class InjectedFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The replacement goes in before initialisation and comes out after finalisation, so the
        // layer works with one system for its whole life.
        previous_ = SwapSystemFiles(&system_);
        ASSERT_EQ(WF_bInitModule(0, 0, nullptr), 1);
    }
    void TearDown() override {
        // Handles are closed while system_ is still in place, because numbers such as 500 were
        // made up by it and mean nothing to the platform. The swap back has to happen before
        // system_ is destroyed with the fixture.
        CloseAllHandles();
        WF_bFinModule();
        SwapSystemFiles(previous_ == &PlatformSystemFiles() ? nullptr : previous_);
    }
    WfHandle OpenOne() {
        WfHandle handle = -1;
        EXPECT_EQ(WF_bOpenFile("any", kWfRead, &handle), 1);
        return handle;
    }
    ScriptedSystem system_;
    SystemFiles* previous_ = nullptr;
};

TEST_F(InjectedFailureTest, PendingReadsAreResumedUntilTheCountIsMet) {
    const WfHandle handle = OpenOne();
    // The four reads bring 3 bytes with 997, 3 with 162, 3 with 997 and 1 with no error. Both
    // codes mean "go on", so neither may remain as the last error.
    system_.readErrors = {997, 162, 997};
    char buffer[10];
    std::uint32_t got = 0;
    EXPECT_EQ(WF_bReadFile(handle, buffer, 10, &got), 1);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(WF_lGetLastError(), 0);
}

TEST_F(InjectedFailureTest, AnyOtherReadFailureIsRecorded) {
    const WfHandle handle = OpenOne();
    // The first read brings 3 bytes and is resumed; the second brings 3 more with 23, which ends
    // the loop. The count still reports all 6 bytes that arrived.
    system_.readErrors = {997, 23};
    char buffer[10];
    std::uint32_t got = 0;
    EXPECT_EQ(WF_bReadFile(handle, buffer, 10, &got), 0);
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(WF_lGetLastError(), 23);
}

TEST_F(InjectedFailureTest, SharingViolationIsRecordedAsTwo) {
    // The code the system returns is not passed on as it is: 32 goes in and 2 is recorded.
    system_.sharingOnOpen = 32;
    WfHandle handle = 0;
    EXPECT_EQ(WF_bOpenFile("held", kWfRead, &handle), 0);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(WF_lGetLastError(), 2);
}

TEST_F(InjectedFailureTest, AFullTableOpensNothingAndSaysSo) {
    for (int i = 0; i < 1024; ++i) OpenOne();
    // Leaves 6 as the last error, so the 4 checked at the end can only come from the refused open.
    WF_bCloseFile(1);
    const int opened = system_.nextHandle;
    WfHandle handle = 0;
    EXPECT_EQ(WF_bOpenFile("one more", kWfRead, &handle), 0);
    EXPECT_EQ(handle, -1);
    // Not even opened: a create would already have emptied the file before the table was asked.
    EXPECT_EQ(system_.nextHandle, opened);
    EXPECT_EQ(system_.closes, 0);
    EXPECT_EQ(WF_lGetLastError(), 4);  // too many open files, not the earlier 6
}

TEST_F(InjectedFailureTest, ShortWritesSeekAndSizeFailures) {
    const WfHandle handle = OpenOne();
    // The system's write reports no error here, only a count of 1 out of 3, so the layer has to
    // notice the shortfall and supply the reason itself.
    EXPECT_EQ(WF_bWriteFile(handle, "abc", 3), 0);
    EXPECT_EQ(WF_lGetLastError(), 112);  // the file took one byte: no room for the rest
    // Writing nothing succeeds, although the scripted write would claim one byte for any request.
    EXPECT_EQ(WF_bWriteFile(handle, "abc", 0), 1);
    EXPECT_EQ(WF_bSeekFile(handle, 0, kWfSeekStart, nullptr), 0);
    EXPECT_EQ(WF_lGetLastError(), 131);
    // Failure is told by the largest 32-bit value and not by 0, which is the proper answer for an
    // empty file.
    EXPECT_EQ(WF_dwFicSize(handle), 0xFFFFFFFFu);
    EXPECT_EQ(WF_lGetLastError(), 5);
}

}  // namespace
}  // namespace kv::fileservices::test
