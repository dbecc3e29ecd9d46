// javai.dll on Windows: it finds a JVM under JAVA_HOME and hands it the translated record. The
// JVM here is a recording stand-in in a Java home made by the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "KvJni.h"
#include "double/JavaiDouble.h"
#include "platform/SharedLibrary.h"

namespace kv::javai {
namespace {

using namespace kv::jni;

TEST(JavaiOnWindows, FindsTheJvmUnderJavaHomeAndTranslatesTheRecord) {
    _putenv((std::string("JAVA_HOME=") + KV_FAKE_JAVA_HOME).c_str());
    platform::SharedLibrary shim = platform::SharedLibrary::Open(KV_JAVA_SHIM);
    ASSERT_TRUE(shim);
    auto defaults =
        reinterpret_cast<GetDefaultJavaVMInitArgsFn>(shim.Symbol("JNI_GetDefaultJavaVMInitArgs"));
    auto create = reinterpret_cast<CreateJavaVMFn>(shim.Symbol("JNI_CreateJavaVM"));
    ASSERT_NE(nullptr, create);

    JDK1_1InitArgs args{};
    args.version = kVersion1_1;
    ASSERT_EQ(kOk, defaults(&args));
    char classPath[] = "C:\\My Classes\\app.jar;D:\\lib \xE9t\xE9";
    char property[] = "app.mode=batch";
    char* properties[] = {property, nullptr};
    args.classpath = classPath;
    args.properties = properties;
    args.maxHeapSize = 64 << 20;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    ASSERT_EQ(kOk, create(&vm, &env, &args));
    EXPECT_NE(nullptr, vm);
    EXPECT_NE(nullptr, env);

    // The JVM library stays loaded: the shim keeps it for the process.
    platform::SharedLibrary jvm = platform::SharedLibrary::Open("jvm.dll");
    auto log = reinterpret_cast<DoubleLogFn>(jvm.Symbol("FakeJvmLog"));
    ASSERT_NE(nullptr, log);
    EXPECT_EQ(std::string("version=65538 ignoreUnrecognized=0\n"
                          "-Djava.class.path=C:\\My Classes\\app.jar;D:\\lib \xE9t\xE9\n"
                          "-Dapp.mode=batch\n-Xmx67108864\n"),
              log());
    jvm.Release();
    shim.Release();
}

}  // namespace
}  // namespace kv::javai
