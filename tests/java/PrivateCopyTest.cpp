// Situations that need the component in a folder of its own: without the shim beside it, and
// with a KVJAV.ERR beside it. The component finds the shim beside itself, as it ships.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ComponentHarness.h"

namespace kv::javatest {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding a copy of the component.
fs::path PrivateCopy(const std::string& tag) {
    fs::path folder =
        fs::temp_directory_path() / ("kvjava-" + tag + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(ComponentPath(), folder / fs::path(ComponentPath()).filename());
    return folder;
}

std::string CopyOfComponent(const fs::path& folder) {
    return (folder / fs::path(ComponentPath()).filename()).string();
}

TEST(PrivateCopy, NoShimGivesMessage9AndALoadAfterItArrivesSucceeds) {
    fs::path folder = PrivateCopy("noshim");
    ComponentHarness harness(CopyOfComponent(folder));
    ASSERT_TRUE(harness.Ready());
    for (std::uint32_t language : {0u, 1u}) {
        harness.SetLanguage(language);
        Outcome missing = harness.Load(ClassPath());
        EXPECT_EQ(0, missing.status);
        EXPECT_EQ(9, missing.errorNumber);
        EXPECT_EQ(1, missing.severity);
        EXPECT_EQ(language == 0 ? "DLL javai.dll introuvable" : "DLL javai.dll not found",
                  missing.text);
        EXPECT_EQ(5, harness.Execute("Echo").errorNumber);
    }

    fs::copy_file(ShimPath(), folder / "libjavai.so");
    Outcome loaded = harness.Load(ClassPath());
    EXPECT_EQ(1, loaded.status);
    EXPECT_EQ(1, loaded.word);
    std::string out = CapturedStdout([&] { EXPECT_EQ(1, harness.Execute("Echo").status); });
    EXPECT_EQ("Echo: null\n", out);
}

TEST(PrivateCopy, ErrorFileTextComesBeforeTheErrorBlock) {
    fs::path folder = PrivateCopy("errfile");
    // A help line without a successor: the composition stops at the first empty one.
    std::ofstream(folder / "KVJAV.ERR") << "[5]\nMSG=Load first\nHLP1=See the manual\n"
                                           "HLP3=never shown\n[9]\nMSG=\n";
    ComponentHarness harness(CopyOfComponent(folder));
    ASSERT_TRUE(harness.Ready());
    harness.SetLanguage(1);

    testing::internal::CaptureStderr();
    Outcome outcome = harness.Execute("Echo");
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(5, outcome.errorNumber);
    EXPECT_EQ("Call JavaLoad before JavaExecute", outcome.text);
    EXPECT_EQ("Erreur: Load first\n\nSee the manual\n", shown);

    // A section without text shows nothing; the error block is filled all the same (no shim
    // lies beside this copy).
    testing::internal::CaptureStderr();
    Outcome noShim = harness.Load(ClassPath());
    EXPECT_EQ(9, noShim.errorNumber);
    EXPECT_EQ("DLL javai.dll not found", noShim.text);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace kv::javatest
