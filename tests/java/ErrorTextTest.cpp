// KVJAV.ERR: the composed text, the profile reader and the box itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ErrorBox.h"

#ifdef _WIN32
#include "win32/ModalCloser.h"
#endif

namespace {

// The lambda holds its own copy of the map, so the lookup may outlive the argument. Keys are
// joined as "8/MSG", and an absent key gives an empty string.
kv::java::ProfileLookup MapLookup(std::map<std::string, std::string> values) {
    return [values](const std::string& section, const std::string& key) {
        const auto found = values.find(section + "/" + key);
        return found == values.end() ? std::string() : found->second;
    };
}

TEST(ErrorText, ComposesMessageAndHelpLinesUpToTheFirstMissingOne) {
    struct Case {
        std::map<std::string, std::string> values;
        std::string expected;
    };
    // In the first case HLP2 is missing, so reading stops after HLP1 and HLP3 is never reached. A
    // message alone still gets its two newlines, while help lines without a message give nothing
    // at all.
    const Case cases[] = {
        {{{"8/MSG", "Un seul appel"}, {"8/HLP1", "Voir la doc"}, {"8/HLP3", "skipped"}},
         "Un seul appel\n\nVoir la doc\n"},
        {{{"8/MSG", "Seul"}}, "Seul\n\n"},
        {{{"8/HLP1", "no message"}}, ""},
        {{{"9/MSG", "other number"}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::java::ComposeErrorText(MapLookup(c.values), 8), c.expected);
}

TEST(ErrorText, ALongTextStopsAtTheLimit) {
    std::map<std::string, std::string> values{{"1/MSG", std::string(1000, 'm')}};
    // Uncut, the text would be 1000 + 2 + 99 * 51 = 6051 characters, so the limit has to cut it.
    // Offset 1000 is where the message ends, hence two newlines and the first help letter there.
    for (int i = 1; i < 100; ++i) values["1/HLP" + std::to_string(i)] = std::string(50, 'h');
    const std::string text = kv::java::ComposeErrorText(MapLookup(values), 1);
    EXPECT_EQ(text.size(), kv::java::kErrorBoxTextLimit);
    EXPECT_EQ(text.substr(1000, 3), "\n\nh");
}

TEST(ErrorText, ProfileReaderFindsSectionsAndKeysRegardlessOfCase) {
    // Mixes CRLF and LF endings, blanks around the key and value, a quoted value and a header
    // without its closing bracket, which still opens section 9. The first of two sections with the
    // same name wins.
    const auto lookup = kv::java::ProfileFromText(
        "; comment\r\n[8]\r\n MSG = Un seul appel \r\nhlp1=\"quoted\"\r\n[9\nMSG=open bracket\n"
        "[8]\nMSG=second section ignored\nnot a key line\n");
    EXPECT_EQ(lookup("8", "msg"), "Un seul appel");
    EXPECT_EQ(lookup("8", "HLP1"), "quoted");
    EXPECT_EQ(lookup("8", "HLP2"), "");
    EXPECT_EQ(lookup("9", "MSG"), "open bracket");
    EXPECT_EQ(lookup("10", "MSG"), "");
}

struct ErrorBoxFile : ::testing::Test {
    void SetUp() override {
        path = (std::filesystem::temp_directory_path() / "kvjava_KVJAV.ERR").string();
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before a box reads it.
        std::ofstream(path) << "[8]\r\nMSG=Un seul appel\r\nHLP1=Voir la doc\r\n";
    }
    std::string path;
};

// Under Wine the real message box appears and the hook closes it; natively the text goes to
// standard error.
TEST_F(ErrorBoxFile, ShowsTheComposedTextForAKnownNumberOnly) {
    kv::java::ErrorBox box(nullptr, 11, path);
#ifdef _WIN32
    // Has to be in place before Show, which blocks on the modal box until something closes it.
    kvtest::ModalCloser closer;
    ASSERT_TRUE(closer.Installed());
#else
    ::testing::internal::CaptureStderr();
#endif
    // The unknown number goes first, so that the empty Text() is checked before a known number
    // fills it.
    EXPECT_FALSE(box.Show(9));
    EXPECT_STREQ(box.Text(), "");
    EXPECT_TRUE(box.Show(8));
    EXPECT_STREQ(box.Text(), "Un seul appel\n\nVoir la doc\n");
    EXPECT_EQ(box.LastError(), 8);
    EXPECT_EQ(box.Section(), 11);
#ifdef _WIN32
    ASSERT_EQ(closer.captions.size(), 1u) << "one box, for the known number only";
    EXPECT_EQ(closer.captions[0], "Erreur");
    EXPECT_NE(closer.texts[0].find("Voir la doc"), std::string::npos) << closer.texts[0];
#else
    // The exact match also shows that number 9 printed nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Erreur: Un seul appel\n\nVoir la doc\n");
#endif
}

TEST(ErrorBox, AMissingFileShowsNothing) {
    kv::java::ErrorBox box(nullptr, 11, "/no/such/dir/KVJAV.ERR");
    EXPECT_FALSE(box.Show(8));
}

}  // namespace
