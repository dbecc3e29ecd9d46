// The one file owner: what each kind of open does to a missing or an existing file, the errors it
// answers on every platform, and reads and writes at offsets and at the position.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/File.h"

namespace kv::platform {
namespace {

struct FileTest : ::testing::Test {
    void SetUp() override {
        // The seed does not change from test to test, so the folder name repeats. Clearing it
        // first gives each test a fresh start.
        folder = std::filesystem::temp_directory_path() /
                 ("kvfile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        existing = (folder / "existing.bin").string();
        // Ten known bytes, so each digit equals its offset. The temporary stream closes at the end
        // of the statement, before a test opens the file.
        std::ofstream(existing, std::ios::binary) << "0123456789";
        missing = (folder / "missing.bin").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static OpenSpec Spec(Creation creation) {
        OpenSpec spec;
        spec.read = spec.write = true;
        spec.creation = creation;
        return spec;
    }
    // The largest value stands for "no file", which keeps a missing file apart from an empty one
    // of size 0.
    static std::uint64_t SizeOf(const std::string& path) {
        return std::filesystem::exists(path) ? std::filesystem::file_size(path) : ~0ull;
    }

    std::filesystem::path folder;
    std::string existing;
    std::string missing;
};

TEST_F(FileTest, EachCreationOnAMissingAndAnExistingFile) {
    struct Case {
        Creation creation;
        bool onExisting;
        FileError error;
        std::uint64_t sizeAfter;  // ~0: no file
    };
    // The sizes tell the kinds apart: CreateAlways empties the ten bytes, while a refused
    // CreateNew must leave them untouched.
    const Case cases[] = {
        {Creation::OpenExisting, true, kFileOk, 10},
        {Creation::OpenExisting, false, kErrorFileNotFound, ~0ull},
        {Creation::CreateAlways, true, kFileOk, 0},
        {Creation::CreateAlways, false, kFileOk, 0},
        {Creation::CreateNew, true, kErrorFileExists, 10},
        {Creation::CreateNew, false, kFileOk, 0},
    };
    for (const Case& c : cases) {
        // Called again by hand because a case may empty or create a file; without it the next case
        // would start from the previous one's leftovers.
        SetUp();
        const std::string& path = c.onExisting ? existing : missing;
        File file;
        EXPECT_EQ(file.Open(path.c_str(), Spec(c.creation)), c.error)
            << int(c.creation) << " " << path;
        EXPECT_EQ(file.IsOpen(), c.error == kFileOk);
        // Closing must also succeed where the open failed and there is nothing to close.
        EXPECT_EQ(file.Close(), kFileOk);
        EXPECT_EQ(SizeOf(path), c.sizeAfter) << int(c.creation) << " " << path;
    }
}

TEST_F(FileTest, ReadsAndWritesAtOffsetsAndAtThePosition) {
    File file;
    ASSERT_EQ(file.Open(existing.c_str(), Spec(Creation::OpenExisting)), kFileOk);
    // The file ends at 10, so writing two bytes at 12 leaves a gap at 10 and 11 and makes the size
    // 14.
    ASSERT_EQ(file.WriteAt(12, "AB", 2), kFileOk) << "past the end: the gap is filled";
    char bytes[32] = {};
    std::size_t count = 0;
    // Asks for 32 bytes at offset 8 but only 14 - 8 = 6 exist: "89", two filler bytes, then "AB"
    // from index 4. A short read is no error.
    ASSERT_EQ(file.ReadAt(8, bytes, sizeof bytes, &count), kFileOk) << "short at the end";
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_EQ(std::string(bytes + 4, 2), "AB");
    std::uint64_t size = 0;
    EXPECT_EQ(file.Size(&size), kFileOk);
    EXPECT_EQ(size, 14u);
    std::uint32_t got = 0;
    std::uint32_t at = 0;
    // Sets the position outright, so the read does not depend on where the offset calls left it.
    ASSERT_EQ(file.Seek(0, 0, &at), kFileOk);
    ASSERT_EQ(file.Read(bytes, 3, &got), kFileOk);
    EXPECT_EQ(std::string(bytes, got), "012");
    // Counts back from the end: 14 - 2 = 12, the place of "AB", which the next write replaces
    // without growing the file.
    ASSERT_EQ(file.Seek(-2, 2, &at), kFileOk);
    EXPECT_EQ(at, 12u);
    EXPECT_EQ(file.WriteAll("CD", 2), kFileOk);
    EXPECT_EQ(file.ReadAt(12, bytes, 2, &count), kFileOk);
    EXPECT_EQ(std::string(bytes, count), "CD");
}

TEST_F(FileTest, AHandedOverFileIsClosedByItsNewOwner) {
    File file;
    ASSERT_EQ(file.Open(existing.c_str(), Spec(Creation::OpenExisting)), kFileOk);
    // From here the raw handle belongs to the test, and the File's destructor no longer closes it.
    const NativeFile raw = file.release();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Close(), kFileOk) << "nothing left to close";
    EXPECT_EQ(CloseFile(raw), kFileOk);
    std::uint64_t size = 0;
    // Open nothing between the close and this check: the system may hand the same handle value out
    // again, and the call would then succeed.
    EXPECT_NE(FileCalls(raw).Size(&size), kFileOk) << "closed once, and for good";
}

}  // namespace
}  // namespace kv::platform
