// The state "library loaded, no VM": a load that the JVM refuses leaves no VM, execute still
// asks for a load, and the next load runs every step again. Its own process: it must make the
// process's first VM.
#include <cstdlib>

#include "ComponentHarness.h"

namespace kv::javatest {
namespace {

TEST(JavaRetry, RefusedCreationLeavesNoVmAndALaterLoadSucceeds) {
    ComponentHarness harness(ComponentPath());
    ASSERT_TRUE(harness.Ready());
    EXPECT_EQ(5, harness.Execute("Echo").errorNumber);

    // The JVM reads this variable at creation; an unknown option makes it refuse.
    setenv("JAVA_TOOL_OPTIONS", "-XX:+KvNoSuchFlag", 1);
    Outcome refused = harness.Load(ClassPath());
    unsetenv("JAVA_TOOL_OPTIONS");
    EXPECT_EQ(0, refused.status);
    EXPECT_EQ(2, refused.errorNumber);
    EXPECT_EQ("Erreur lors de l'initialisation du classpath de la machine virtuelle Java",
              refused.text);

    Outcome stillNotLoaded = harness.Execute("Echo");
    EXPECT_EQ(0, stillNotLoaded.status);
    EXPECT_EQ(5, stillNotLoaded.errorNumber);

    Outcome loaded = harness.Load(ClassPath());
    EXPECT_EQ(1, loaded.status);
    EXPECT_EQ(1, loaded.word);
    // HotSpot 17 keeps its first, refused, argument state: the VM made afterwards runs, but
    // without the class path. A runtime class shows that the VM answers.
    Outcome answered = harness.Execute("java/lang/Object");
    EXPECT_EQ(4, answered.errorNumber);
    EXPECT_EQ(8, harness.Load(ClassPath()).errorNumber);
}

}  // namespace
}  // namespace kv::javatest
