// A runtime without JNI_CreateJavaVM: never called through either entry point; message 1.
#include "ComponentHarness.h"
#include "double/JavaiDouble.h"

namespace kv::javatest {
namespace {

TEST(NoCreateEntry, LoadGivesMessage1AndCallsNothing) {
    platform::SharedLibrary runtime = platform::SharedLibrary::Open(KV_JAVA_DOUBLE);
    ASSERT_TRUE(runtime);
    auto log = reinterpret_cast<DoubleLogFn>(runtime.Symbol("DoubleLog"));
    // The premise of the test: this runtime loads, but lacks the entry point that would start a
    // VM.
    ASSERT_EQ(nullptr, runtime.Symbol("JNI_CreateJavaVM"));
    {
        // The inner block destroys the harness before the log is read, so calls made during its
        // teardown would show up too.
        ComponentHarness harness(ComponentPath());
        harness.SetLanguage(1);
        Outcome outcome = harness.Load("cp");
        EXPECT_EQ(0, outcome.status);
        EXPECT_EQ(1, outcome.errorNumber);
        EXPECT_EQ("Error during initialization of Java virtual machine", outcome.text);
        // After the failed load the component still counts as not loaded.
        EXPECT_EQ(5, harness.Execute("Echo").errorNumber);
    }
    EXPECT_STREQ("", log());
    runtime.Release();
}

}  // namespace
}  // namespace kv::javatest
