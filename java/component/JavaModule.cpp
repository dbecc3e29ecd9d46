/*
 * Makes and deletes the module object, turning memory exhaustion into a null result.
 */
#include "JavaModule.h"

#include <new>

namespace kv::java {

JavaModule::JavaModule(const Component& owner)
    : ModuleCore(owner), errorBox(instance, kJavaMessageSection) {}

JavaModule::~JavaModule() {
    if (java.vm != nullptr) {
        // Empties the handle before the member's own destructor runs, which would otherwise unload
        // the library.
        runtime.Release();
    }
}

ModuleCore* CreateJavaModule(const Component& component) {
    try {
        return new JavaModule(component);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DestroyJavaModule(ModuleCore* module) {
    delete static_cast<JavaModule*>(module);
}

}  // namespace kv::java
