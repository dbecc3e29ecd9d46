// The javai shim alone on the machine's JVM: a JNI 1.1 record goes in, the JVM sees its class
// path and properties. Its own process: it makes the process's one VM.
#include <gtest/gtest.h>

#include <string>

#include "KvJni.h"
#include "platform/SharedLibrary.h"

namespace kv::javai {
namespace {

using namespace kv::jni;

// Environment functions only this test needs, by their table index.
constexpr int kCallStaticObjectMethod = 114;
constexpr int kGetStringUTFChars = 169;
constexpr int kReleaseStringUTFChars = 170;
using CallStaticObjectMethodFn = jobject (*)(JniEnv*, jclass, jmethodID, ...);
using GetStringUTFCharsFn = const char*(KV_STDCALL*)(JniEnv*, jstring, jboolean*);
using ReleaseStringUTFCharsFn = void(KV_STDCALL*)(JniEnv*, jstring, const char*);

// Nothing checks that Fn fits the index, so a table index and its function type, calling
// convention included, must be changed together.
template <class Fn>
Fn Slot(JniEnv* env, int index) {
    return reinterpret_cast<Fn>(env->functions[index]);
}

// System.getProperty(name), read back through JNI.
std::string SystemProperty(JniEnv* env, const char* name) {
    jclass system = Function<FindClassFn>(env, JniSlot::FindClass)(env, "java/lang/System");
    jmethodID get = Function<GetStaticMethodIDFn>(env, JniSlot::GetStaticMethodID)(
        env, system, "getProperty", "(Ljava/lang/String;)Ljava/lang/String;");
    jstring key = Function<NewStringUTFFn>(env, JniSlot::NewStringUTF)(env, name);
    auto value =
        Slot<CallStaticObjectMethodFn>(env, kCallStaticObjectMethod)(env, system, get, key);
    // An unset property comes back as a Java null. It has to be caught before its characters are
    // asked for, and the marker text makes a failed comparison readable.
    if (value == nullptr) return "(null)";
    const char* chars = Slot<GetStringUTFCharsFn>(env, kGetStringUTFChars)(env, value, nullptr);
    // The copy is made before the release below, after which the pointer may no longer be read.
    std::string text = chars;
    Slot<ReleaseStringUTFCharsFn>(env, kReleaseStringUTFChars)(env, value, chars);
    return text;
}

TEST(JavaiOnJvm, A1_1RecordReachesTheJvmAndASecondVmIsRefused) {
    platform::SharedLibrary shim = platform::SharedLibrary::Open(KV_JAVA_SHIM);
    ASSERT_TRUE(shim);
    auto defaults =
        reinterpret_cast<GetDefaultJavaVMInitArgsFn>(shim.Symbol("JNI_GetDefaultJavaVMInitArgs"));
    auto create = reinterpret_cast<CreateJavaVMFn>(shim.Symbol("JNI_CreateJavaVM"));
    ASSERT_NE(nullptr, defaults);
    ASSERT_NE(nullptr, create);

    // A 1.1 record that claims version 1.2 must be refused, so the defaults call has to look at
    // the version before it fills anything in.
    JDK1_1InitArgs current{};
    current.version = kVersion1_2;
    EXPECT_EQ(kVersionError, defaults(&current));

    JDK1_1InitArgs args{};
    args.version = kVersion1_1;
    ASSERT_EQ(kOk, defaults(&args));
    std::string classPath = KV_JAVA_CLASSES;
    // The record takes plain pointers, so these buffers must outlive the create call. The list
    // carries no count; the null entry ends it.
    char property[] = "kv.probe=dans la machine";
    char* properties[] = {property, nullptr};
    args.classpath = classPath.data();
    args.properties = properties;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    ASSERT_EQ(kOk, create(&vm, &env, &args));
    ASSERT_NE(nullptr, vm);
    auto* jni = static_cast<JniEnv*>(env);
    // The class path travelled as a field of the record, yet it is read back as a system property,
    // just like the one from the list.
    EXPECT_EQ(classPath, SystemProperty(jni, "java.class.path"));
    EXPECT_EQ("dans la machine", SystemProperty(jni, "kv.probe"));

    // The first VM is still alive, so even the record that just worked must now be refused.
    JavaVM* second = nullptr;
    void* secondEnv = nullptr;
    EXPECT_EQ(kAlreadyExists, create(&second, &secondEnv, &args));
    // Gives up ownership without unloading. Otherwise the destructor would close the shim while
    // the VM it started is still running in the process.
    shim.Release();
}

}  // namespace
}  // namespace kv::javai
