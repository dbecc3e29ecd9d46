// The javai shim's defaults and its translation of a JNI 1.1 record into JVM options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InitArgs.h"
#include "JvmLocator.h"

namespace kv::javai {
namespace {

using jni::JDK1_1InitArgs;
using Texts = std::vector<std::string>;

// FillDefaults reads the version from the record it fills, so the version must be set before the
// call.
JDK1_1InitArgs Defaults() {
    JDK1_1InitArgs args{};
    args.version = jni::kVersion1_1;
    EXPECT_EQ(jni::kOk, FillDefaults(args));
    return args;
}

// The two hooks are never called here; only their addresses are compared. Their signatures have to
// match the record's fields.
jni::jint KV_STDCALL PrintHook(FILE*, const char*, va_list) {
    return 0;
}
void KV_STDCALL ExitHook(jni::jint) {}

TEST(Defaults, OnlyVersion1_1IsAccepted) {
    // Includes the near misses: 0x00010002 is JNI 1.2, newer than 1.1 and still refused. A refusal
    // must leave the class path null.
    for (jni::jint version : {0, 0x00010000, 0x00010002, 0x00010008, 0x00090000, -1}) {
        JDK1_1InitArgs args{};
        args.version = version;
        EXPECT_EQ(jni::kVersionError, FillDefaults(args)) << std::hex << version;
        EXPECT_EQ(nullptr, args.classpath);
    }
    JDK1_1InitArgs args = Defaults();
    EXPECT_EQ(jni::kVersion1_1, args.version);
    ASSERT_NE(nullptr, args.classpath);
    EXPECT_EQ(0, args.maxHeapSize);  // the JVM's own choice
}

TEST(Translation, DefaultsGiveOnlyTheClassPath) {
    // The record takes a plain char pointer, so the string has to stay alive while args is in use.
    JDK1_1InitArgs args = Defaults();
    std::string classPath = "/opt/app/lib/a.jar:/opt/app/classes";
    args.classpath = classPath.data();
    VmOptions options(args);
    jni::JavaVMInitArgs record = options.Record();
    EXPECT_EQ(jni::kVersion1_2, record.version);
    // With 0 here, a JVM refuses to start on an option it does not know instead of skipping it.
    EXPECT_EQ(0, record.ignoreUnrecognized);
    ASSERT_EQ(1, record.nOptions);
    EXPECT_STREQ("-Djava.class.path=/opt/app/lib/a.jar:/opt/app/classes",
                 record.options[0].optionString);
    EXPECT_EQ(nullptr, record.options[0].extraInfo);
}

TEST(Translation, FieldsBecomeOptions) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing. That is why the
        // property and path buffers are static: static locals can be used without a capture.
        void (*set)(JDK1_1InitArgs&);
        Texts expected;
    };
    static char property1[] = "app.mode=batch";
    static char property2[] = "file.encoding=Cp1252";
    // The list has no count; the null entry ends it.
    static char* properties[] = {property1, property2, nullptr};
    // Blanks and accented bytes go through as the bytes they are.
    static char oddPath[] = "/tmp/dossier \xE9t\xE9/classes";
    const Case cases[] = {
        {"no class path", [](JDK1_1InitArgs& a) { a.classpath = nullptr; }, {}},
        {"odd class path",
         [](JDK1_1InitArgs& a) { a.classpath = oddPath; },
         {"-Djava.class.path=/tmp/dossier \xE9t\xE9/classes"}},
        {"properties",
         [](JDK1_1InitArgs& a) {
             // Defaults() supplies a class path, which would add an option of its own. Setting it
             // to null leaves just the options that the case is about.
             a.classpath = nullptr;
             a.properties = properties;
         },
         {"-Dapp.mode=batch", "-Dfile.encoding=Cp1252"}},
        {"sizes",
         [](JDK1_1InitArgs& a) {
             a.classpath = nullptr;
             // Sizes are written in bytes without a suffix: 1 << 20 gives -Xms1048576, 64 << 20
             // gives -Xmx67108864 and 512 << 10 gives -Xss524288.
             a.minHeapSize = 1 << 20;
             a.maxHeapSize = 64 << 20;
             a.nativeStackSize = 512 << 10;
             a.javaStackSize = 400 << 10;  // no separate Java stack any more
         },
         {"-Xms1048576", "-Xmx67108864", "-Xss524288"}},
        {"switches",
         [](JDK1_1InitArgs& a) {
             a.classpath = nullptr;
             // This switch works the other way round: 0 produces -Xnoclassgc, while the default
             // produces no option. The other two add an option when set to 1.
             a.enableClassGC = 0;
             a.enableVerboseGC = 1;
             a.verbose = 1;
         },
         {"-Xnoclassgc", "-verbose:gc", "-verbose:class"}},
    };
    for (const Case& c : cases) {
        JDK1_1InitArgs args = Defaults();
        c.set(args);
        VmOptions options(args);
        EXPECT_EQ(c.expected, options.Texts()) << c.what;
        // Texts() and Record() are two views of the same options and must agree on the count,
        // which is 0 when there is no class path.
        EXPECT_EQ(static_cast<jni::jint>(c.expected.size()), options.Record().nOptions) << c.what;
    }
}

TEST(Translation, HooksTravelAsExtraInfo) {
    // The 1.2 interface has no fields for hooks. Each one becomes an option with a fixed name and
    // its function address in extraInfo, where the ordinary options carry null.
    JDK1_1InitArgs args = Defaults();
    args.classpath = nullptr;
    args.vfprintf = PrintHook;
    args.exit = ExitHook;
    VmOptions options(args);
    jni::JavaVMInitArgs record = options.Record();
    ASSERT_EQ(2, record.nOptions);
    EXPECT_STREQ("vfprintf", record.options[0].optionString);
    EXPECT_EQ(reinterpret_cast<void*>(PrintHook), record.options[0].extraInfo);
    EXPECT_STREQ("exit", record.options[1].optionString);
    EXPECT_EQ(reinterpret_cast<void*>(ExitHook), record.options[1].extraInfo);
}

TEST(Locator, JavaHomeComesFirstAndTheBareNameLast) {
#if defined(_WIN32)
    _putenv("JAVA_HOME=C:\\jdk");
    const std::string first = "C:\\jdk\\bin\\server\\jvm.dll";
    const std::string last = "jvm.dll";
#else
    // The last argument, 1, replaces any JAVA_HOME already set, so the expected path does not
    // depend on the machine.
    setenv("JAVA_HOME", "/opt/jdk", 1);
    const std::string first = "/opt/jdk/lib/server/libjvm.so";
    const std::string last = "libjvm.so";
#endif
    std::vector<std::string> candidates = JvmCandidates();
    // With at least two entries, front and back are different candidates. What lies between them
    // is left open, as it may vary by system.
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(first, candidates.front());
    EXPECT_EQ(last, candidates.back());
}

}  // namespace
}  // namespace kv::javai
