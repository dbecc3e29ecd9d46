// The component's side of the JNI conversation, against a recording runtime that the tests build
// in place of javai.dll: which calls, in which order, with which values.
#include <string>

#include "ComponentHarness.h"
#include "double/JavaiDouble.h"

namespace kv::javatest {
namespace {

// The double is loaded by its full path first; the component's load by bare name then finds
// the module already in the process.
class DoubleRuntime : public testing::Test {
protected:
    // The harness_ member is constructed before SetUp runs, so the component is already open here.
    // What matters is that the double is in the process before a test's first Load.
    void SetUp() override {
        runtime_ = platform::SharedLibrary::Open(KV_JAVA_DOUBLE);
        ASSERT_TRUE(runtime_) << KV_JAVA_DOUBLE;
        log_ = reinterpret_cast<DoubleLogFn>(runtime_.Symbol("DoubleLog"));
        set_ = reinterpret_cast<DoubleSetFn>(runtime_.Symbol("DoubleSet"));
        ASSERT_NE(nullptr, log_);
        // Reset empties the log and returns the switches to normal, so nothing carries over from
        // an earlier test in the same process.
        set_("reset", 0);
    }
    void TearDown() override { runtime_.Release(); }

    // Copies the log before the reset empties it. The reset also drops any behaviour chosen with
    // set_, so a test that needs it again must set it again.
    std::string TakeLog() {
        std::string log = log_();
        set_("reset", 0);
        return log;
    }

    platform::SharedLibrary runtime_;
    DoubleLogFn log_ = nullptr;
    DoubleSetFn set_ = nullptr;
    ComponentHarness harness_{ComponentPath()};
};

// The class name and a newline are appended to this, since each execute opens a local frame before
// it looks for the class.
const std::string kFrameAndFind = "PushLocalFrame 16\nFindClass ";

class WithDouble : public DoubleRuntime {};

TEST_F(WithDouble, LoadPassesVersion1_1AndTheClassPathAsGiven) {
    const std::string classPath = "C:\\My Classes\\app.jar;D:\\lib \xE9t\xE9\\x.jar";
    Outcome outcome = harness_.Load(classPath);
    EXPECT_EQ(1, outcome.status);
    EXPECT_EQ(1, outcome.word);
    EXPECT_EQ(kTypeWord, outcome.resultType);
    // 65537 is 0x00010001: major version 1 in the high half, minor version 1 in the low half. The
    // blanks, the semicolon and the E9 bytes must arrive unchanged.
    EXPECT_EQ("GetDefault version=65537\nCreate version=65537 classpath='" + classPath + "'\n",
              TakeLog());
    Outcome again = harness_.Load(classPath);
    EXPECT_EQ(8, again.errorNumber);
    // The second load is refused by the component itself; the empty log shows that the runtime was
    // not asked.
    EXPECT_EQ("", TakeLog());
}

TEST_F(WithDouble, ExecuteCallsInOrder) {
    ASSERT_EQ(1, harness_.Load("cp").status);
    // Drops the lines of the load, so that the first case compares only what execute did.
    TakeLog();
    struct Case {
        std::string cls;
        int syntax;
        std::string arg;
        std::string expected;
    };
    const std::string findMain = "GetStaticMethodID main ([Ljava/lang/String;)V\n";
    // Syntax 0 passes main a null array and never looks up String. Syntax 1 creates an array of
    // one element filled with an empty string, then stores the argument at index 0. The dotted
    // name reaches FindClass as given, with no change to slashes.
    const Case cases[] = {
        {"Echo", 0, "",
         kFrameAndFind + "Echo\n" + findMain + "CallStaticVoidMethod null\nPopLocalFrame\n"},
        {"pkg.Dotted", 1, "three word arg",
         kFrameAndFind + "pkg.Dotted\n" + findMain +
             "FindClass java/lang/String\nNewStringUTF ''\nNewObjectArray 1 ''\n"
             "NewStringUTF 'three word arg'\nSetObjectArrayElement 0 'three word arg'\n"
             "CallStaticVoidMethod array['three word arg']\nPopLocalFrame\n"},
    };
    for (const Case& c : cases) {
        Outcome outcome = c.syntax == 0 ? harness_.Execute(c.cls) : harness_.Execute(c.cls, c.arg);
        EXPECT_EQ(1, outcome.status) << c.cls;
        EXPECT_EQ(c.expected, TakeLog()) << c.cls;
    }
}

TEST_F(WithDouble, PendingExceptionsAreDescribedAndClearedOnlyAfterMain) {
    ASSERT_EQ(1, harness_.Load("cp").status);
    set_("reset", 0);
    // Must follow the reset, which would switch the exception off again.
    set_("throw", 1);
    EXPECT_EQ(1, harness_.Execute("Thrower").status);
    EXPECT_NE(std::string::npos,
              TakeLog().find("CallStaticVoidMethod null\nExceptionDescribe\nExceptionClear\n"
                             "PopLocalFrame\n"));
}

TEST_F(WithDouble, EachFailureStopsAtItsStep) {
    struct Case {
        const char* behaviour;
        std::int32_t value;
        bool load;  // the failure is the load's, else the execute's
        std::int32_t message;
        std::string expectedLog;
    };
    const std::string findMain = "GetStaticMethodID main ([Ljava/lang/String;)V\n";
    // The cases follow the order of the steps, and each log ends where its step fails. Once the
    // frame is pushed, every failure path must still clear the exception and pop the frame.
    const Case cases[] = {
        {"defaults", -1, true, 1, "GetDefault version=65537\n"},
        {"create", -3, true, 2, "GetDefault version=65537\nCreate version=65537 classpath='cp'\n"},
        // The runtime cannot name the failure either: nothing is described.
        {"noClass", 1, false, 3,
         kFrameAndFind +
             "Cls\nExceptionClear\nFindClass java/lang/NoClassDefFoundError\nExceptionClear\n"
             "PopLocalFrame\n"},
        {"noMain", 1, false, 4,
         kFrameAndFind + "Cls\n" + findMain + "ExceptionClear\nPopLocalFrame\n"},
        {"noString", 1, false, 6,
         kFrameAndFind + "Cls\n" + findMain +
             "FindClass java/lang/String\nExceptionClear\n"
             "PopLocalFrame\n"},
    };
    for (const Case& c : cases) {
        // A fresh module object for each case: one that has already loaded would answer the next
        // Load with message 8 before reaching the step under test.
        ComponentHarness module(ComponentPath());
        if (!c.load) {
            ASSERT_EQ(1, module.Load("cp").status);
        }
        set_("reset", 0);
        set_(c.behaviour, c.value);
        // Execute is given an argument because the String lookup, which noString makes fail,
        // happens only in syntax 1.
        Outcome outcome = c.load ? module.Load("cp") : module.Execute("Cls", "arg");
        EXPECT_EQ(0, outcome.status) << c.behaviour;
        EXPECT_EQ(c.message, outcome.errorNumber) << c.behaviour;
        EXPECT_EQ(1, outcome.severity) << c.behaviour;
        EXPECT_EQ(c.expectedLog, TakeLog()) << c.behaviour;
    }
}

TEST_F(WithDouble, ARefusedLoadLeavesNoVmAndTheNextLoadRunsEveryStep) {
    set_("create", -1);
    EXPECT_EQ(2, harness_.Load("first").errorNumber);
    // Message 5 shows that the refused creation left no half-made state for execute to use.
    EXPECT_EQ(5, harness_.Execute("Echo").errorNumber);
    set_("reset", 0);
    EXPECT_EQ(1, harness_.Load("second").status);
    // GetDefault appears again, so the retry starts from fresh defaults and with the new class
    // path.
    EXPECT_EQ("GetDefault version=65537\nCreate version=65537 classpath='second'\n", TakeLog());
}

}  // namespace
}  // namespace kv::javatest
