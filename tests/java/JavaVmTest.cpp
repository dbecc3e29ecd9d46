// The component on the machine's real JVM. A process can hold one VM only, ever: every test here
// shares the one module object that loaded it, and a test that needs a process without a VM lives
// in a program of its own.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ComponentHarness.h"

namespace kv::javatest {
namespace {

// The module that created the process's VM, made on first use; the first load's outcome is kept
// for the test that checks it.
struct SharedVm {
    ComponentHarness harness{ComponentPath()};
    Outcome firstLoad = harness.Load(ClassPath());
};

// A small fixed heap: memory that the command failed to release would show as growth, and
// would soon exhaust it.
SharedVm* MakeVm() {
    setenv("JAVA_TOOL_OPTIONS", "-Xms64m -Xmx64m", 1);
    auto* vm = new SharedVm();
    unsetenv("JAVA_TOOL_OPTIONS");
    return vm;
}

SharedVm& Vm() {
    static SharedVm* vm = MakeVm();  // never destroyed: the VM outlives every test
    return *vm;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

long HeapInUse(ComponentHarness& harness) {
    std::string out = CapturedStdout([&] { EXPECT_EQ(1, harness.Execute("HeapProbe").status); });
    std::size_t at = out.find("HeapProbe: ");
    return at == std::string::npos ? -1 : std::stol(out.substr(at + 11));
}

TEST(JavaVm, FirstLoadIsTrueSecondIsMessage8AndTheVmStillRuns) {
    const Outcome& first = Vm().firstLoad;
    EXPECT_EQ(1, first.status);
    EXPECT_EQ(kTypeWord, first.resultType);
    EXPECT_EQ(1, first.word);
    EXPECT_EQ(2u, first.resultSize);

    Outcome second = Vm().harness.Load(ClassPath());
    EXPECT_EQ(0, second.status);
    EXPECT_EQ(8, second.errorNumber);
    EXPECT_EQ(1, second.severity);
    EXPECT_EQ("Vous ne devez faire qu'un seul appel \340 JavaCharge dans votre application",
              second.text);

    std::string out = CapturedStdout([] { EXPECT_EQ(1, Vm().harness.Execute("Echo").status); });
    EXPECT_EQ("Echo: null\n", out);
}

TEST(JavaVm, OneArgumentGivesMainANullArray) {
    std::string out = CapturedStdout([] { EXPECT_EQ(1, Vm().harness.Execute("Echo").status); });
    EXPECT_EQ("Echo: null\n", out);
}

TEST(JavaVm, TwoArgumentsGiveExactlyOneElementWithItsBlanks) {
    struct Case {
        std::string given;
        std::string expected;
    };
    const std::string longText(100000, 'x');
    const Case cases[] = {
        {"three word arg", "Echo: 1\n[three word arg] 14\n"},
        {"  padded  ", "Echo: 1\n[  padded  ] 10\n"},
        {"", "Echo: 1\n[] 0\n"},
        {longText, "Echo: 1\n[" + longText + "] 100000\n"},
    };
    for (const Case& c : cases) {
        std::string out =
            CapturedStdout([&] { EXPECT_EQ(1, Vm().harness.Execute("Echo", c.given).status); });
        EXPECT_EQ(c.expected, out) << "argument of " << c.given.size() << " characters";
    }
}

TEST(JavaVm, FailuresGiveTheirMessageInBothLanguages) {
    struct Case {
        std::string cls;
        std::int32_t message;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {"pkg.Dotted", 3, "Impossible de trouver la classe Java", "Unable to find Java class"},
        {"NoSuchClass", 3, "Impossible de trouver la classe Java", "Unable to find Java class"},
        {"", 3, "Impossible de trouver la classe Java", "Unable to find Java class"},
        {std::string(70000, 'A'), 3, "Impossible de trouver la classe Java",
         "Unable to find Java class"},
        {"NoMain", 4, "M\351thode statique \"main\" introuvable dans la classe Java",
         "Static main method not found in Java class"},
    };
    ComponentHarness& harness = Vm().harness;
    for (const Case& c : cases) {
        for (std::uint32_t language : {0u, 1u}) {
            harness.SetLanguage(language);
            Outcome outcome = harness.Execute(c.cls, "arg");
            EXPECT_EQ(0, outcome.status) << c.cls.substr(0, 20);
            EXPECT_EQ(c.message, outcome.errorNumber);
            EXPECT_EQ(c.message, outcome.blockNumber);
            EXPECT_EQ(1, outcome.severity);
            EXPECT_EQ(language == 1 ? c.english : c.french, outcome.text);
        }
    }
    harness.SetLanguage(0);
    // No exception was left behind by the failures: the VM still runs main.
    std::string out = CapturedStdout([&] { EXPECT_EQ(1, harness.Execute("pkg/Dotted").status); });
    EXPECT_EQ("Dotted ran\n", out);
}

TEST(JavaVm, MainThatThrowsSucceedsAndLeavesNothingPending) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, Vm().harness.Execute("Thrower").status);
    std::string described = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, described.find("IllegalStateException: thrown by Thrower.main"));
    // With an exception still pending, the next FindClass would fail or abort the VM.
    std::string out =
        CapturedStdout([] { EXPECT_EQ(1, Vm().harness.Execute("Echo", "x").status); });
    EXPECT_EQ("Echo: 1\n[x] 1\n", out);
}

TEST(JavaVm, AStaticInitialiserThatThrowsIsDescribedBeforeClassNotFound) {
    testing::internal::CaptureStderr();
    Outcome outcome = Vm().harness.Execute("BadInit");
    std::string described = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ(3, outcome.errorNumber);
    EXPECT_NE(std::string::npos, described.find("ExceptionInInitializerError")) << described;
    EXPECT_NE(std::string::npos, described.find("thrown by BadInit's static initialiser"))
        << described;
    // A class that is simply missing is still reported without a word on standard error.
    testing::internal::CaptureStderr();
    EXPECT_EQ(3, Vm().harness.Execute("NoSuchClass").errorNumber);
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    std::string out =
        CapturedStdout([] { EXPECT_EQ(1, Vm().harness.Execute("Echo", "y").status); });
    EXPECT_EQ("Echo: 1\n[y] 1\n", out);
}

TEST(JavaVm, LoadWithASyntaxItDoesNotHaveFailsWithoutErrorBlock) {
    ASSERT_EQ(1, Vm().firstLoad.status);
    for (std::int16_t syntax : {1, -1, 100}) {
        Outcome outcome = Vm().harness.Call("javaLoad", syntax, {ClassPath()});
        EXPECT_EQ(0, outcome.status) << syntax;
        EXPECT_EQ(0, outcome.errorNumber) << syntax;
        EXPECT_EQ(0, outcome.severity) << syntax;
        EXPECT_EQ("", outcome.text) << syntax;
    }
}

TEST(JavaVm, SyntaxOtherThan0And1FailsWithoutErrorBlock) {
    for (std::int16_t syntax : {2, -1, 100}) {
        Outcome outcome = Vm().harness.Call("javaExecute", syntax, {"Echo", "x"}, kTypeNone);
        EXPECT_EQ(0, outcome.status) << syntax;
        EXPECT_EQ(0, outcome.errorNumber);
        EXPECT_EQ(0, outcome.severity);
        EXPECT_EQ("", outcome.text);
    }
}

TEST(JavaVm, ASecondModuleObjectCannotMakeASecondVm) {
    ASSERT_EQ(1, Vm().firstLoad.status);
    ComponentHarness other(ComponentPath());
    // Its own state says "no VM yet", so it loads; the JVM refuses a second VM in the process.
    Outcome outcome = other.Load(ClassPath());
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ(2, outcome.errorNumber);
    EXPECT_EQ(5, other.Execute("Echo").errorNumber);
    std::string out = CapturedStdout([] { EXPECT_EQ(1, Vm().harness.Execute("Echo").status); });
    EXPECT_EQ("Echo: null\n", out);
}

TEST(JavaVm, TenThousandExecutesLeaveMemoryFlat) {
    ComponentHarness& harness = Vm().harness;
    // Each call makes a 20 KB string: were the command's references kept, the heap would hold
    // 200 MB of them after the loop.
    const std::string argument(20000, 'm');
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(1, harness.Execute("Empty", argument).status) << i;
        }
    };
    run(2000);
    long heapBefore = HeapInUse(harness);
    long rssBefore = ResidentKilobytes();
    run(10000);
    long heapAfter = HeapInUse(harness);
    long rssAfter = ResidentKilobytes();
    std::fprintf(stderr, "heap after GC %ld -> %ld bytes, resident %ld -> %ld kB\n", heapBefore,
                 heapAfter, rssBefore, rssAfter);
    ASSERT_GT(heapBefore, 0);
    EXPECT_LT(heapAfter - heapBefore, 4L << 20) << heapBefore << " -> " << heapAfter;
    EXPECT_LT(rssAfter - rssBefore, 32L << 10) << rssBefore << " kB -> " << rssAfter << " kB";
}

}  // namespace
}  // namespace kv::javatest
