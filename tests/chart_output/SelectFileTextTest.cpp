// The select-file operation's text handling.
#include <gtest/gtest.h>

#include "chart/output/SelectFileText.h"

namespace kv::chart {
namespace {

TEST(SelectFileText, FilterIndex) {
    struct Case {
        const char* filter;
        const char* ext;
        std::uint32_t expected;
    };
    const char* twoEntries = "Texts\n*.txt;*.doc\nAll\n*.*\n";
    // The result is the 1-based number of the entry whose pattern has the extension, whatever its
    // case. The pattern *.* does not match: with "wmf" the answer is 3, not 1. A pattern without
    // its closing newline is not matched either, so the seventh row falls back to 1 instead of
    // giving 2. An empty filter gives 0, a null one 1.
    const Case cases[] = {
        {twoEntries, "DOC", 1},
        {twoEntries, "txt", 1},
        {"All\n*.*\nBitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n", "wmf", 3},
        {"Bitmap (*.bmp)\n*.bmp\nWMF (*.wmf)\n*.wmf\n", "BMP", 1},
        {twoEntries, "png", 1},
        {"Texts\n*.txt", "txt", 1},  // the last pattern ends with nothing
        {"All\n*.*\nTexts\n*.txt", "txt", 1},
        {"", "txt", 0},
        {nullptr, "txt", 1},
        {twoEntries, nullptr, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FilterIndex(c.filter, c.ext), c.expected)
            << (c.filter ? c.filter : "(null)") << " / " << (c.ext ? c.ext : "(null)");
    }
}

TEST(SelectFileText, SystemFilterAndInitialName) {
    const std::string filter = SystemFilter("A\n*.a\n");
    // The explicit length 6 keeps the embedded NULs in the expected string; without it the string
    // would end after "A".
    EXPECT_EQ(filter, std::string("A\0*.a\0", 6));
    // The folder is removed only when it matches the start of the path, ignoring case; any other
    // path stays whole.
    EXPECT_EQ(InitialFileName("C:\\Data\\chart.bmp", "c:\\data"), "chart.bmp");
    EXPECT_EQ(InitialFileName("C:\\Other\\chart.bmp", "c:\\data"), "C:\\Other\\chart.bmp");
    EXPECT_EQ(InitialFileName("chart", "c:\\data"), "chart");
    EXPECT_EQ(InitialFileName(nullptr, "c:\\data"), "");
}

TEST(SelectFileText, ChosenPathOutputs) {
    struct Case {
        const char* chosen;
        std::uint32_t flags;
        const char *full, *dir, *name, *ext;
    };
    // With 0x10 alone the full path loses its extension while the separate extension is still
    // reported; 0x30 keeps both. A dot in a folder name does not start an extension, and a file at
    // the root gives "C:" without a backslash.
    const Case cases[] = {
        {"C:\\out\\report.txt", 0, "C:\\out\\report.txt", "C:\\out", "report", "txt"},
        {"C:\\out\\report.txt", 0x10, "C:\\out\\report", "C:\\out", "report", "txt"},
        {"C:\\out\\report.txt", 0x30, "C:\\out\\report.txt", "C:\\out", "report", "txt"},
        {"C:\\out.d\\report", 0, "C:\\out.d\\report", "C:\\out.d", "report", ""},
        {"C:\\chart.BMP", 1, "C:\\chart.BMP", "C:", "chart", "BMP"},
    };
    for (const Case& c : cases) {
        const ChosenPath out = SplitChosenPath(c.chosen, c.flags);
        EXPECT_EQ(out.fullPath, c.full);
        EXPECT_EQ(out.directory, c.dir);
        EXPECT_EQ(out.name, c.name);
        EXPECT_EQ(out.extension, c.ext);
    }
}

}  // namespace
}  // namespace kv::chart
