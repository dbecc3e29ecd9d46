// The Java component's module object: the framework part and the Java state of one host module.
#pragma once

#include <string>

#include "ErrorBox.h"
#include "KvJni.h"
#include "framework/Component.h"
#include "platform/SharedLibrary.h"

namespace kv::java {

constexpr std::uint16_t kJavaMessageSection = 11;

struct JavaState {
    jni::JDK1_1InitArgs startupArgs{};
    std::string classPath;  // what startupArgs.classpath points into
    jni::JniEnv* env = nullptr;
    jni::JavaVM* vm = nullptr;  // non-zero: this module object has created its VM
};

class JavaModule : public ModuleCore {
public:
    explicit JavaModule(const Component& owner);
    // Unloads the runtime library, unless a VM made through it lives: then it stays loaded until
    // the process ends, since unloading code that a running VM calls would crash the host.
    ~JavaModule() override;

    // The error box tells the user first.
    void BeforeErrorBlock(std::int32_t number) override { errorBox.Show(number); }

    ErrorBox errorBox;
    platform::SharedLibrary runtime;
    jni::GetDefaultJavaVMInitArgsFn getDefaultArgs = nullptr;
    jni::CreateJavaVMFn createVm = nullptr;
    JavaState java;
};

ModuleCore* CreateJavaModule(const Component& component);
void DestroyJavaModule(ModuleCore* module);

inline JavaModule* JavaModuleOf(const _stKRPARAM* param) {
    return static_cast<JavaModule*>(ModuleOf(param));
}

}  // namespace kv::java
