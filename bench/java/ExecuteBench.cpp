// javaExecute of an empty main against the bare JNI calls that it makes, in one process and VM:
// the difference is the component's own overhead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "KvJni.h"
#include "framework/HostRecords.h"
#include "platform/SharedLibrary.h"

using namespace kv::jni;
using kv::platform::SharedLibrary;

namespace {

using CommandeFn = std::int32_t (*)(std::int16_t, std::uintptr_t, void*);

// Members are initialised in declaration order, so library must stay first: the initialisers of
// load and execute look their symbols up in it before the constructor body runs.
struct Component {
    SharedLibrary library = SharedLibrary::Open(KV_JAVA_COMPONENT);
    void* module = nullptr;
    KvCommandFn load = reinterpret_cast<KvCommandFn>(library.Symbol("JAVA_bjavaCharge"));
    KvCommandFn execute = reinterpret_cast<KvCommandFn>(library.Symbol("JAVA_bjavaExecute"));

    Component() {
        auto commande = reinterpret_cast<CommandeFn>(library.Symbol("DLL_bCommande"));
        if (commande == nullptr || load == nullptr || execute == nullptr) std::abort();
        // Hands over the address of module, which Call then copies into each record, so this must
        // come before the first Call.
        commande(1, 0, &module);
        std::string classes = KV_JAVA_CLASSES;
        if (Call(load, classes.data(), 0) != 1) std::abort();
    }
    std::int32_t Call(KvCommandFn command, char* text, std::int16_t syntax) {
        // The one argument sits in slots[1], not slots[0], although argumentCount is 1.
        void* slots[] = {nullptr, text};
        std::int16_t result = 0;
        _stKRPARAM param{};
        param.syntax = syntax;
        param.argumentCount = 1;
        param.arguments = slots;
        param.resultType = kTypeWord;
        param.result = &result;
        param.module = module;
        return command(&param);
    }
};

Component& TheComponent() {
    // Built on first use and never deleted, so both benchmarks share one component and one VM, and
    // the library's destructor does not run at exit.
    static Component* component = new Component();
    return *component;
}

// The VM the component created, found through the JVM library the shim loaded.
JniEnv* TheEnv() {
    using GetCreatedFn = jint (*)(JavaVM**, jsize, jsize*);
    const char* home = std::getenv("JAVA_HOME");
    std::string jvm =
        std::string(home ? home : "/usr/lib/jvm/java-17-openjdk-amd64") + "/lib/server/libjvm.so";
    SharedLibrary library = SharedLibrary::Open(jvm);
    auto created = reinterpret_cast<GetCreatedFn>(library.Symbol("JNI_GetCreatedJavaVMs"));
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (created == nullptr || created(&vm, 1, &count) != kOk || count != 1) std::abort();
    void* env = nullptr;
    // A JNIEnv belongs to one thread, so the result is valid only on the thread that calls TheEnv.
    Function<GetEnvFn>(vm, VmSlot::GetEnv)(vm, &env, kVersion1_2);
    library.Release();
    return static_cast<JniEnv*>(env);
}

void ComponentExecute(benchmark::State& state) {
    Component& component = TheComponent();
    char name[] = "Empty";
    for (auto _ : state) {
        if (component.Call(component.execute, name, 0) != 1) std::abort();
    }
}
BENCHMARK(ComponentExecute);

void BareJniCalls(benchmark::State& state) {
    // Must run before TheEnv, which aborts unless exactly one VM exists already.
    TheComponent();
    JniEnv* env = TheEnv();
    for (auto _ : state) {
        // The frame frees the local references that FindClass and ExceptionOccurred return; the
        // loop never returns to Java, so without it they would pile up with each iteration.
        Function<PushLocalFrameFn>(env, JniSlot::PushLocalFrame)(env, 16);
        // Class and method are looked up on each pass so that the baseline includes the cost of
        // both lookups.
        jclass cls = Function<FindClassFn>(env, JniSlot::FindClass)(env, "Empty");
        jmethodID main = Function<GetStaticMethodIDFn>(env, JniSlot::GetStaticMethodID)(
            env, cls, "main", "([Ljava/lang/String;)V");
        Function<CallStaticVoidMethodFn>(env, JniSlot::CallStaticVoidMethod)(env, cls, main,
                                                                             nullptr);
        benchmark::DoNotOptimize(
            Function<ExceptionOccurredFn>(env, JniSlot::ExceptionOccurred)(env));
        Function<PopLocalFrameFn>(env, JniSlot::PopLocalFrame)(env, nullptr);
    }
}
BENCHMARK(BareJniCalls);

}  // namespace

BENCHMARK_MAIN();
