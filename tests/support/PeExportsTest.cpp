/*
 * Checks the list comparison on fixed cases and the PE reader on unusable input. Reading a real
 * DLL is tested only when the build defines SAMPLE_DLL.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "PeExports.h"

namespace kv::test {
namespace {

TEST(CompareExports, ReportsMissingAndExtraNames) {
    struct Case {
        std::vector<std::string> actual, expected, missing, extra;
    };
    const Case cases[] = {
        {{"b", "a"}, {"a", "b"}, {}, {}},
        {{"a", "b", "c"}, {"a", "b"}, {}, {"c"}},
        {{"a"}, {"a", "d"}, {"d"}, {}},
        {{}, {"x"}, {"x"}, {}},
        {{"_WndProc@16"}, {"WndProc"}, {"WndProc"}, {"_WndProc@16"}},
    };
    for (const Case& c : cases) {
        auto d = CompareExports(c.actual, c.expected);
        EXPECT_EQ(d.missing, c.missing);
        EXPECT_EQ(d.extra, c.extra);
        EXPECT_EQ(d.Empty(), c.missing.empty() && c.extra.empty());
    }
}

TEST(ReadPeExportNames, RefusesFilesThatAreNotPeImages) {
    const std::string path = "not-a-dll.bin";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the read. The text is shorter than 0x3c bytes, so the very first header read fails.
    std::ofstream(path, std::ios::binary) << "MZ this is not a portable executable";
    EXPECT_FALSE(ReadPeExportNames(path).has_value());
    EXPECT_FALSE(ReadPeExportNames("no-such-file.dll").has_value());
}

#ifdef SAMPLE_DLL
TEST(ReadPeExportNames, ReadsTheNamesOfABuiltDll) {
    auto names = ReadPeExportNames(SAMPLE_DLL);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(names.has_value());
    EXPECT_TRUE(CompareExports(*names, {"_Alpha@8", "Beta", "Gamma"}).Empty());
}
#endif

}  // namespace
}  // namespace kv::test
