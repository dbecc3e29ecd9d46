// Creates one VM, through the javai shim (a JNI 1.1 record) or directly from the JVM library (a
// current record), and prints the time from loading the library to the created VM, in ms.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "KvJni.h"
#include "platform/SharedLibrary.h"

using namespace kv::jni;
using kv::platform::SharedLibrary;

namespace {

jint ThroughShim(const char* classPath, JavaVM** vm, void** env) {
    SharedLibrary shim = SharedLibrary::Open(KV_JAVA_SHIM);
    auto defaults =
        reinterpret_cast<GetDefaultJavaVMInitArgsFn>(shim.Symbol("JNI_GetDefaultJavaVMInitArgs"));
    auto create = reinterpret_cast<CreateJavaVMFn>(shim.Symbol("JNI_CreateJavaVM"));
    JDK1_1InitArgs args{};
    args.version = kVersion1_1;
    // The null tests come first, so defaults is called only when both symbols were found. It runs
    // before classpath is set because it fills in the same record.
    if (defaults == nullptr || create == nullptr || defaults(&args) < 0) return kErr;
    // A writable copy that args.classpath points into, so it must live until create returns.
    std::string path = classPath;
    args.classpath = path.data();
    jint status = create(vm, env, &args);
    shim.Release();
    return status;
}

jint Direct(const char* jvmPath, const char* classPath, JavaVM** vm, void** env) {
    SharedLibrary jvm = SharedLibrary::Open(jvmPath);
    auto create = reinterpret_cast<CreateJavaVMFn>(jvm.Symbol("JNI_CreateJavaVM"));
    if (create == nullptr) return kErr;
    std::string option = std::string("-Djava.class.path=") + classPath;
    JavaVMOption options[] = {{option.data(), nullptr}};
    // One option, and 0 for ignoreUnrecognized, so the VM refuses to start on an option it does
    // not know. The record points to option's text, which must outlive the create call.
    JavaVMInitArgs args{kVersion1_2, 1, options, 0};
    jint status = create(vm, env, &args);
    jvm.Release();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name: shim needs 3, while any other first word needs 4 and is
    // handled as direct.
    if (argc < 3 || (std::strcmp(argv[1], "shim") != 0 && argc < 4)) {
        std::fprintf(stderr,
                     "usage: java_load_bench shim <classpath> | direct <classpath> <libjvm>\n");
        return 2;
    }
    JavaVM* vm = nullptr;
    void* env = nullptr;
    // The clock starts before either function opens its library and stops before the status is
    // tested, so printing is not timed.
    auto start = std::chrono::steady_clock::now();
    jint status = std::strcmp(argv[1], "shim") == 0 ? ThroughShim(argv[2], &vm, &env)
                                                    : Direct(argv[3], argv[2], &vm, &env);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (status != kOk) {
        std::fprintf(stderr, "creation failed: %d\n", status);
        return 1;
    }
    std::printf("%s %.3f\n", argv[1], ms);
    return 0;
}
