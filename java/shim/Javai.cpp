// javai: the JNI 1.1 invocation interface in front of a current JVM, which refuses 1.1 records.
// Callers load it by its bare name and call its two entry points as they would a 1.1 runtime.
#include <cstdio>
#include <new>
#include <string>

#include "InitArgs.h"
#include "JvmLocator.h"
#include "platform/Export.h"
#include "platform/SharedLibrary.h"

using kv::jni::jint;
using kv::platform::SharedLibrary;

namespace {

// The first JVM library that opens and has the creation entry point. Once found it stays loaded
// until the process ends: a VM made from it may be running, and a JVM cannot be unloaded anyway.
kv::jni::CreateJavaVMFn RealCreateJavaVM() {
    static kv::jni::CreateJavaVMFn found = nullptr;
    if (found != nullptr) {
        return found;
    }
    for (const std::string& candidate : kv::javai::JvmCandidates()) {
        SharedLibrary library = SharedLibrary::Open(candidate);
        auto create = reinterpret_cast<kv::jni::CreateJavaVMFn>(library.Symbol("JNI_CreateJavaVM"));
        if (create != nullptr) {
            library.Release();
            found = create;
            return found;
        }
    }
    std::fputs("javai: no Java virtual machine found; set JAVA_HOME to a Java installation\n",
               stderr);
    return nullptr;
}

jint CreateFrom11Record(kv::jni::CreateJavaVMFn create, kv::jni::JavaVM** vm, void** env,
                        const kv::jni::JDK1_1InitArgs& args) {
    kv::javai::VmOptions options(args);
    kv::jni::JavaVMInitArgs record = options.Record();
    return create(vm, env, &record);
}

}  // namespace

extern "C" KV_EXPORT jint KV_STDCALL JNI_GetDefaultJavaVMInitArgs(void* args) {
    try {
        if (args == nullptr) {
            return kv::jni::kInvalidArgument;
        }
        auto& record = *static_cast<kv::jni::JDK1_1InitArgs*>(args);
        jint status = kv::javai::FillDefaults(record);
        if (status != kv::jni::kOk) {
            return status;
        }
        // Without a JVM the defaults are of no use; saying so here spares a doomed creation.
        return RealCreateJavaVM() != nullptr ? kv::jni::kOk : kv::jni::kErr;
    } catch (const std::bad_alloc&) {
        return kv::jni::kNoMemory;
    } catch (...) {
        return kv::jni::kErr;
    }
}

extern "C" KV_EXPORT jint KV_STDCALL JNI_CreateJavaVM(kv::jni::JavaVM** vm, void** env,
                                                      void* args) {
    try {
        if (vm == nullptr || env == nullptr || args == nullptr) {
            return kv::jni::kInvalidArgument;
        }
        kv::jni::CreateJavaVMFn create = RealCreateJavaVM();
        if (create == nullptr) {
            return kv::jni::kErr;
        }
        jint version = *static_cast<const jint*>(args);
        if (version == kv::jni::kVersion1_1) {
            return CreateFrom11Record(create, vm, env,
                                      *static_cast<const kv::jni::JDK1_1InitArgs*>(args));
        }
        // A current record needs no translation.
        return create(vm, env, args);
    } catch (const std::bad_alloc&) {
        return kv::jni::kNoMemory;
    } catch (...) {
        return kv::jni::kErr;
    }
}
