// Search with the attribute filters, volume labels, and the search record's fields.
#include <cstring>
#include <set>

#include "LayerFixture.h"
#include "fileservices/FileServices.h"
#include "platform/win32/KvWindows.h"

namespace kv::fileservices::test {
namespace {

// Each test starts from a directory with one plain file, one hidden file, one file whose name
// begins with a dot and one subdirectory, so the set of names a filter returns shows which kinds
// it lets through.
class SearchTest : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        dir_.Write("plain.txt", "12345");
        const std::string hidden = dir_.Write("hid.txt", "x");
        // The expected sets depend on this attribute: without it hid.txt would pass as a plain
        // file, so the setup stops here if it cannot be set.
        ASSERT_EQ(WF_bSetAttrib(hidden.c_str(), kWfAttrHidden), 1);
        dir_.Write(".dotfile", "x");
        ASSERT_EQ(WF_bCreateDir(dir_.File("sub").c_str()), 1);
    }

    // Every name the search gives, and checks that it ends closed.
    std::set<std::string> Names(std::uint16_t filter) {
        // A set makes the comparison independent of the order in which the file system lists
        // names; it would also hide a name given twice.
        std::set<std::string> names;
        WF_stFIND find = {};
        const std::string pattern = dir_.File("*");
        for (WfBool more = WF_bFindFirst(pattern.c_str(), &find, filter); more;
             more = WF_bFindNext(&find)) {
            names.insert(find.name);
        }
        // The last WF_bFindNext has already closed the search and put -1 in the record, so the
        // WF_bFindClose below acts on a closed search and must still return 1.
        EXPECT_EQ(find.search, -1);
        EXPECT_EQ(find.filter, filter);
        EXPECT_EQ(WF_bFindClose(&find), 1);
        return names;
    }
};

TEST_F(SearchTest, FiltersAndDotNames) {
    using Set = std::set<std::string>;
    // No filter bits leaves out hidden files and directories. The names ".", ".." and ".dotfile"
    // are in none of the expected sets, whatever the filter.
    EXPECT_EQ(Names(0), (Set{"plain.txt"}));
    EXPECT_EQ(Names(kWfAttrReadOnly), (Set{"plain.txt"}));
    // The directory bit narrows the result to directories, so plain.txt disappears, whereas the
    // hidden bit below adds hidden files to the plain ones.
    EXPECT_EQ(Names(kWfAttrDirectory), (Set{"sub"}));
    EXPECT_EQ(Names(kWfAttrHidden | kWfAttrSystem), (Set{"hid.txt", "plain.txt"}));
    EXPECT_EQ(Names(kWfAttrHidden), (Set{"hid.txt", "plain.txt"}));
}

TEST_F(SearchTest, RecordFields) {
    WF_stFIND find = {};
    ASSERT_EQ(WF_bFindFirst(dir_.File("plain.txt").c_str(), &find, 0), 1);
    EXPECT_STREQ(find.name, "plain.txt");
    EXPECT_EQ(find.size, 5u);
    // The archive bit is masked out because the file system may set it on a newly written file.
    EXPECT_EQ(find.attributes & ~kWfAttrArchive, 0);
    EXPECT_GE(find.time.year, 2020);
    EXPECT_STRCASEEQ(find.shortName, "PLAIN.TXT");
    EXPECT_EQ(WF_bIsDirectory(&find), 0);
    // The pattern names one file, so the first step onward finds nothing and closes the search;
    // the second works on the closed record.
    EXPECT_EQ(WF_bFindNext(&find), 0);
    EXPECT_EQ(WF_bFindNext(&find), 0);  // closed searches stay closed

    ASSERT_EQ(WF_bFindFirst(dir_.File("sub").c_str(), &find, kWfAttrDirectory), 1);
    // The answer is the attribute bit itself, 16, and not 1, so callers must test for nonzero.
    EXPECT_EQ(WF_bIsDirectory(&find), 16);
    // This search is still open after its first match, so here the close itself must put -1 in the
    // record; the second close then finds it closed.
    EXPECT_EQ(WF_bFindClose(&find), 1);
    EXPECT_EQ(find.search, -1);
    EXPECT_EQ(WF_bFindClose(&find), 1);
}

TEST_F(SearchTest, LongNamesAreCutForTheShortField) {
    const std::string longName(200, 'n');
    dir_.Write(longName, "x");
    WF_stFIND find = {};
    ASSERT_EQ(WF_bFindFirst(dir_.File(longName).c_str(), &find, 0), 1);
    EXPECT_EQ(std::string(find.name), longName);
    // The full name must come back whole, all 200 characters, while the short field holds at most
    // 14 and its terminator.
    EXPECT_LE(std::strlen(find.shortName), 14u);
    WF_bFindClose(&find);
}

TEST_F(SearchTest, MissingDirectoryRecordsTheError) {
    WF_stFIND find = {};
    EXPECT_EQ(WF_bFindFirst(dir_.File("none\\*").c_str(), &find, 0), 0);
    EXPECT_EQ(find.search, -1);
    // 3 is the Windows code for a path not found, which tells a missing directory from a missing
    // file, code 2.
    EXPECT_EQ(WF_lGetLastError(), 3);
    EXPECT_EQ(WF_bFindNext(&find), 0);
}

TEST_F(SearchTest, VolumeLabelOfADrive) {
    for (const char* pattern : {"C:\\*.*", "z:"}) {
        // GetVolumeInformationA wants a root with its trailing backslash, so "z:" becomes "z:\\"
        // here while the search is given the pattern as written.
        const char root[] = {pattern[0], ':', '\\', '\0'};
        char label[MAX_PATH + 1] = {};
        ASSERT_TRUE(GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr,
                                          nullptr, 0));
        WF_stFIND find = {};
        // Filling the record with 0x55 shows that the call itself writes the fields checked below
        // and does not rely on a cleared record.
        std::memset(&find, 0x55, sizeof find);
        EXPECT_EQ(WF_bFindFirst(pattern, &find, 8), 1) << pattern;
        EXPECT_STREQ(find.name, label);
        EXPECT_EQ(std::string(find.shortName), std::string(label).substr(0, 14));
        EXPECT_EQ(find.attributes, 8);
        EXPECT_EQ(find.size, 0u);
        // A label search holds no open handle: the field is 0 and not -1, and both WF_bFindNext
        // and WF_bFindClose answer 0, unlike a finished file search, whose close returns 1.
        EXPECT_EQ(find.search, 0);
        EXPECT_EQ(WF_bFindNext(&find), 0);
        EXPECT_EQ(WF_bFindClose(&find), 0);
    }
    WF_stFIND find = {};
    // 9 is the label bit 8 with bit 1 added.
    EXPECT_EQ(WF_bFindFirst("Q:", &find, 9), 0);  // no such drive
}

}  // namespace
}  // namespace kv::fileservices::test
