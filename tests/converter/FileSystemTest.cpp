/*
 * Checks path classification, directory listing and the separator constant against a small
 * temporary tree holding one folder and two files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "converter/FileSystem.h"

namespace kv::converter {
namespace {

TEST(FileSystem, FindPathAndListDirectory) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    test::WriteFile(dir / "a.png", {1});
    test::WriteFile(dir / "README", {1});

    EXPECT_EQ(FindPath(dir.Path()), PathKind::Directory);
    EXPECT_EQ(FindPath(dir / "a.png"), PathKind::File);
    EXPECT_EQ(FindPath(dir / "missing"), PathKind::Missing);
    EXPECT_EQ(FindPath(""), PathKind::Missing);

    // The stale entry must be gone afterwards: the list is replaced, not appended to, or "stale/"
    // would show up in the comparison below.
    std::vector<DirectoryEntry> entries = {{"stale", true}};
    ASSERT_TRUE(ListDirectory(dir.Path(), entries));
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : entries) {
        // The slash folds isDirectory into the name, so one comparison checks both.
        names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    }
    // Listing order is up to the file system. Sorted by byte, "../" precedes "./" ('.' is 46, '/'
    // is 47) and capitals precede small letters.
    std::sort(names.begin(), names.end());
    // "." and ".." come back too, as the platform reports them; the walk skips them.
    EXPECT_EQ(names, (std::vector<std::string>{"../", "./", "README", "a.png", "sub/"}));

    EXPECT_FALSE(ListDirectory(dir / "missing", entries));
    EXPECT_FALSE(ListDirectory(dir / "a.png", entries));
}

TEST(FileSystem, SeparatorIsThePlatforms) {
#ifdef _WIN32
    EXPECT_EQ(kPathSeparator, '\\');
#else
    EXPECT_EQ(kPathSeparator, '/');
#endif
}

}  // namespace
}  // namespace kv::converter
