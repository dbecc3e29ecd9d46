#include "JavaCommands.h"

#include "JavaModule.h"
#include "JniCalls.h"
#include "RuntimeLocation.h"
#include "framework/Errors.h"
#include "framework/Parameters.h"

namespace kv::java {
namespace {

constexpr const char* kMainSignature = "([Ljava/lang/String;)V";
// Class, String class, two strings and the array, with room for what the VM adds.
constexpr jni::jint kFrameCapacity = 16;

std::int32_t Fail(_stKRPARAM& param, std::int32_t message) {
    return ReportError(&param, kSeverityWarning, message);
}

// Loads the runtime library afresh; its new handle replaces any earlier one, which no VM uses.
bool OpenRuntime(JavaModule& module) {
    platform::SharedLibrary library;
    for (const std::string& name : RuntimeLibraryNames()) {
        if ((library = platform::SharedLibrary::Open(name))) {
            break;
        }
    }
    if (!library) {
        return false;
    }
    module.runtime = std::move(library);
    module.getDefaultArgs = reinterpret_cast<jni::GetDefaultJavaVMInitArgsFn>(
        module.runtime.Symbol("JNI_GetDefaultJavaVMInitArgs"));
    module.createVm =
        reinterpret_cast<jni::CreateJavaVMFn>(module.runtime.Symbol("JNI_CreateJavaVM"));
    return true;
}

// Steps 3 to 5 of the load: defaults, class path, creation. 0 on success, else the message.
std::int32_t StartVm(JavaModule& module, const char* classPath) {
    JavaState& java = module.java;
    // A library without both entry points is never called through either.
    if (module.getDefaultArgs == nullptr || module.createVm == nullptr) {
        return kMsgDefaultArgs;
    }
    java.startupArgs = jni::JDK1_1InitArgs{};
    java.startupArgs.version = jni::kVersion1_1;
    if (module.getDefaultArgs(&java.startupArgs) < 0) {
        return kMsgDefaultArgs;
    }
    // Kept in the module object: the record must not point into the host's argument.
    java.classPath = classPath;
    java.startupArgs.classpath = java.classPath.data();
    jni::JavaVM* vm = nullptr;
    void* env = nullptr;
    if (module.createVm(&vm, &env, &java.startupArgs) < 0 || vm == nullptr || env == nullptr) {
        return kMsgCreateVm;
    }
    java.vm = vm;
    java.env = static_cast<jni::JniEnv*>(env);
    return 0;
}

// main's argument: null for syntax 0, else a one-element array holding argument 2 whole.
// 0 on success, else the message.
std::int32_t MainArguments(const JniCalls& jni, _stKRPARAM& param, jni::jobjectArray* array) {
    *array = nullptr;
    if (param.syntax == 0) {
        return 0;
    }
    jni::jclass stringClass = jni.FindClass("java/lang/String");
    if (stringClass == nullptr) {
        jni.ClearException(false);
        return kMsgNoString;
    }
    jni::jobjectArray made = jni.NewObjectArray(1, stringClass, jni.NewStringUTF(""));
    jni::jstring text = made != nullptr ? jni.NewStringUTF(ArgText(&param, 2)) : nullptr;
    if (text == nullptr) {
        // Out of memory in the VM: the arguments cannot be made.
        jni.ClearException(true);
        return kMsgNoString;
    }
    jni.SetObjectArrayElement(made, 0, text);
    *array = made;
    return 0;
}

std::int32_t RunMain(const JniCalls& jni, _stKRPARAM& param) {
    // The name goes to the VM as given: the runtime decides what it accepts.
    jni::jclass cls = jni.FindClass(ArgText(&param, 1));
    if (cls == nullptr) {
        jni.ClearClassFailure();
        return kMsgNoClass;
    }
    jni::jmethodID method = jni.GetStaticMethodID(cls, "main", kMainSignature);
    if (method == nullptr) {
        jni.ClearException(false);
        return kMsgNoMain;
    }
    jni::jobjectArray arguments = nullptr;
    if (std::int32_t message = MainArguments(jni, param, &arguments); message != 0) {
        return message;
    }
    jni.CallStaticVoidMethod(cls, method, arguments);
    // What main did is not examined, but an exception it threw must not stay pending: the next
    // JNI call on this thread would be illegal.
    jni.ClearException(true);
    return 0;
}

}  // namespace

std::int32_t LoadJava(_stKRPARAM& param) {
    JavaModule* module = JavaModuleOf(&param);
    // The load has one syntax: any other number is refused before anything is loaded, without an
    // error block, as the execute command refuses its unknown ones.
    if (module == nullptr || param.syntax != 0) {
        return 0;
    }
    if (module->java.vm != nullptr) {
        return Fail(param, kMsgLoadedTwice);
    }
    if (!OpenRuntime(*module)) {
        return Fail(param, kMsgNoRuntime);
    }
    if (std::int32_t message = StartVm(*module, ArgText(&param, 1)); message != 0) {
        return Fail(param, message);
    }
    WriteWordResult(&param, 1);
    return 1;
}

std::int32_t ExecuteJava(_stKRPARAM& param) {
    JavaModule* module = JavaModuleOf(&param);
    if (module == nullptr || (param.syntax != 0 && param.syntax != 1)) {
        return 0;
    }
    if (module->java.env == nullptr) {
        return Fail(param, kMsgNotLoaded);
    }
    JniCalls jni(module->java.env);
    LocalFrame frame(jni, kFrameCapacity);
    if (std::int32_t message = RunMain(jni, param); message != 0) {
        return Fail(param, message);
    }
    return 1;
}

}  // namespace kv::java

extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaCharge(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] { return kv::java::LoadJava(*param); });
}

extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaExecute(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] { return kv::java::ExecuteJava(*param); });
}
