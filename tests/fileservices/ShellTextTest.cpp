// The text rules behind shortcuts, registry key paths, the file dialog and network roots.
#include <gtest/gtest.h>

#include <string>

#include "fileservices/core/PathRoot.h"
#include "fileservices/core/ShellText.h"

namespace kv::fileservices {
namespace {

// Checks text functions that split or measure paths, command lines, registry key paths and dialog
// filters. Each test runs a table of inputs and expected parts through one function, and limits on
// length are tested on both sides. The functions are given only text and flags, so the cases can
// be read and changed one at a time.
TEST(ShellText, SplitCommandLine) {
    struct Case {
        const char* line;
        const char* target;
        const char* arguments;
    };
    // A quoted target ends at the closing quote, and the arguments keep the blank after it, as in
    // " -x". An unquoted target ends at a blank, and the whole run of blanks is dropped:
    // "C:\app.exe   one two" leaves "one two". An unclosed quote makes all the rest the target.
    const Case cases[] = {
        {"\"C:\\Program Files\\App\\app.exe\" -x", "C:\\Program Files\\App\\app.exe", " -x"},
        {"\"C:\\Program Files\\App\\app.exe\"", "C:\\Program Files\\App\\app.exe", ""},
        {"C:\\app.exe   one two", "C:\\app.exe", "one two"},
        {"C:\\app.exe", "C:\\app.exe", ""},
        {"C:\\app.exe   ", "C:\\app.exe", ""},
        {"\"C:\\unclosed path\\app.exe -x", "C:\\unclosed path\\app.exe -x", ""},
        {" lead", " lead", ""},  // the blank that counts comes after the first character
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const ShortcutCommand split = SplitCommandLine(c.line);
        EXPECT_EQ(split.target, c.target) << c.line;
        EXPECT_EQ(split.arguments, c.arguments) << c.line;
    }
}

TEST(ShellText, WorkingDirectoryKeepsADriveRootARoot) {
    struct Case {
        const char* target;
        const char* directory;
    };
    // The backslash before the file name is dropped except after a drive letter, because "C:"
    // alone means the current directory of that drive and not its root. A target without a
    // backslash gives an empty text.
    const Case cases[] = {
        {"C:\\app.exe", "C:\\"},
        {"C:\\tools\\bin\\app.exe", "C:\\tools\\bin"},
        {"\\\\server\\share\\app.exe", "\\\\server\\share"},
        {"app.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WorkingDirectoryOf(c.target), c.directory) << c.target;
}

TEST(ShellText, ParseKeyPath) {
    struct Case {
        std::string path;
        int root;
        const char* subkey;
    };
    // A known root name is cut off and becomes a number; root 0 means that none matched and the
    // text stays in the subkey. One backslash is dropped at each end, so "\CLSID\" gives "CLSID".
    const Case cases[] = {
        {"HKEY_CURRENT_USER\\Software\\", 1, "Software"},
        {"HKEY_LOCAL_MACHINE\\Software\\Kv", 2, "Software\\Kv"},
        {"HKEY_USERS", 3, ""},
        {"HKEY_CURRENT_CONFIG\\\\x", 5, "\\x"},  // only one leading backslash is dropped
        {"Software\\Classes\\.txt", 0, "Software\\Classes\\.txt"},
        {"hkey_current_user\\Software", 0, "hkey_current_user\\Software"},  // case counts
        {"\\CLSID\\", 0, "CLSID"},
    };
    for (const Case& c : cases) {
        KeyPath parsed;
        ASSERT_TRUE(ParseKeyPath(c.path, &parsed)) << c.path;
        EXPECT_EQ(parsed.root, c.root) << c.path;
        EXPECT_EQ(parsed.subkey, c.subkey) << c.path;
    }
    KeyPath parsed;
    // The longest text accepted after this root and its backslash is 263 characters; one more
    // makes the parse fail.
    EXPECT_TRUE(ParseKeyPath("HKEY_CURRENT_USER\\" + std::string(263, 'k'), &parsed));
    EXPECT_FALSE(ParseKeyPath("HKEY_CURRENT_USER\\" + std::string(264, 'k'), &parsed));
}

TEST(ShellText, FilterIndex) {
    const char* twoEntries = "Texts\n*.txt;*.doc\nAll files\n*.*\n";
    struct Case {
        const char* filter;
        const char* extension;
        int index;
    };
    // A filter alternates names and pattern lists, and the index counts these pairs from 1. "DOC"
    // is found in the first pair whatever its case, and "WMF" in the second. No match falls back
    // to 1, as does a null filter or extension, but an empty filter gives 0. "doc" must not match
    // "*.docx", which would give 2.
    const Case cases[] = {
        {twoEntries, "DOC", 1},
        {twoEntries, "txt", 1},
        {"Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n", "WMF", 2},
        {"Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n", "BMP", 1},
        {twoEntries, "xls", 1},
        {"Texts\n*.txt;*.doc", "doc", 1},  // nothing follows the last pattern: no match
        {"Texts\n*.txt\nDocs\n*.doc", "doc", 1},
        {"Texts\n*.txt\nDocs\n*.docx\n", "doc", 1},
        {"", "doc", 0},
        {nullptr, "doc", 1},
        {twoEntries, nullptr, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterIndex(c.filter, c.extension), c.index)
            << (c.filter ? c.filter : "(null)") << " / " << (c.extension ? c.extension : "(null)");
    }
}

TEST(ShellText, SplitChosenPath) {
    struct Case {
        const char* path;
        std::uint32_t flags;
        const char* fullPath;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // The flags change only fullPath: 0x10 reduces it to the name, 0x20 to name and extension, and
    // 0x30 acts like 0x20. The last dot after the last backslash splits off the extension, so
    // "archive.tar.gz" gives "archive.tar" and "gz", and the dot in "C:\data.d" is not taken for
    // one.
    const Case cases[] = {
        {"C:\\data\\report.txt", 0, "C:\\data\\report.txt", "C:\\data", "report", "txt"},
        {"C:\\data\\report", 0, "C:\\data\\report", "C:\\data", "report", ""},
        {"C:\\data.d\\archive.tar.gz", 0, "C:\\data.d\\archive.tar.gz", "C:\\data.d", "archive.tar",
         "gz"},
        {"C:\\report.txt", kSelectSave, "C:\\report.txt", "C:", "report", "txt"},
        {"C:\\data\\report.txt", 0x10, "report", "C:\\data", "report", "txt"},
        {"C:\\data\\report.txt", 0x20, "report.txt", "C:\\data", "report", "txt"},
        {"C:\\data\\report.txt", 0x30, "report.txt", "C:\\data", "report", "txt"},
        {"C:\\data.d\\report", 0x20, "report.", "C:\\data.d", "report", ""},
    };
    for (const Case& c : cases) {
        const ChosenPath parts = SplitChosenPath(c.path, c.flags);
        EXPECT_EQ(parts.fullPath, c.fullPath) << c.path << " " << c.flags;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(DialogTexts, OnlyTextsTheDialogCanHoldAreHandedToIt) {
    const std::string fits(257, 'd');
    const std::string tooLong(258, 'd');
    // Compares pointers, not texts: the caller's own string is handed back, so it has to live as
    // long as the result is used.
    EXPECT_EQ(DialogDirectory(fits.c_str()), fits.c_str());
    EXPECT_EQ(DialogDirectory(tooLong.c_str()), nullptr);
    EXPECT_EQ(DialogDirectory(nullptr), nullptr);

    struct Case {
        std::string filter;
        std::string extension;
        bool handed;
    };
    const std::string ext16(16, 'e');
    // 16 characters is the longest extension that passes, both for the argument and for the first
    // pattern of an entry. One pattern of 17 in the filter is enough to hold back a short
    // extension such as "txt".
    const Case cases[] = {
        {"Texts\n*.txt;*.doc\nAll\n*.*\n", "txt", true},
        {"Texts\n*.txt\n", ext16, true},
        {"Texts\n*.txt\n", ext16 + "e", false},
        {"Long\n*." + ext16 + "\n", "txt", true},
        {"Long\n*." + ext16 + "e\n", "txt", false},
        // Only a list's first pattern gives the dialog an extension.
        {"Two\n*.txt;*." + std::string(1000, 'e') + "\n", "txt", true},
        {"Ok\n*.txt\nLast\n*." + std::string(1000, 'e'), "txt", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        const char* handed = DialogExtension(c.filter.c_str(), c.extension.c_str());
        EXPECT_EQ(handed != nullptr, c.handed) << c.filter.substr(0, 40) << " " << c.extension;
        if (handed) {
            EXPECT_EQ(handed, c.extension.c_str());
        }
    }
    EXPECT_EQ(DialogExtension("Texts\n*.txt\n", nullptr), nullptr);
    EXPECT_NE(DialogExtension(nullptr, "txt"), nullptr);
}

TEST(PathRoot, RootsOfPaths) {
    struct Case {
        std::string path;
        std::string root;
    };
    // A lone drive letter is completed to "D:\", and a network path gets a closing backslash only
    // if it lacks one. Long paths are cut to 260 characters before it is added: two backslashes
    // and 258 of the 300 letters.
    const Case cases[] = {
        {"c:\\data\\x", "c:\\"},
        {"D", "D:\\"},
        {"\\\\server\\share\\dir", "\\\\server\\share\\dir\\"},
        {"\\\\server\\share\\", "\\\\server\\share\\"},
        {"\\\\" + std::string(300, 's'), "\\\\" + std::string(258, 's') + "\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(RootOfPath(c.path.c_str()), c.root) << c.path;
    // Unlike RootOfPath, this one adds no closing backslash and stops after the share name, so
    // "\dir\sub" is dropped.
    EXPECT_EQ(DriveOrShareOf("C:\\windows\\system32"), "C:");
    EXPECT_EQ(DriveOrShareOf("\\\\server\\share\\dir\\sub"), "\\\\server\\share");
    EXPECT_EQ(DriveOrShareOf("\\\\server\\share"), "\\\\server\\share");
}

}  // namespace
}  // namespace kv::fileservices
