// KV551JAV: the exported entry points of the Java component.
#include "JavaCommands.h"
#include "JavaComponent.h"
#include "platform/Export.h"

using kv::GuardCommand;

// C linkage keeps the exported name free of C++ mangling; the description passed along tells the
// shared dispatcher which component is meant.
extern "C" KV_EXPORT std::int32_t KV_STDCALL DLL_bCommande(std::int16_t request,
                                                           std::uintptr_t value, void* block) {
    return kv::Commande(kv::java::kJavaComponent, request, value, block);
}

// The parameter block is dereferenced only inside the lambda, so nothing here touches it before
// GuardCommand runs the command.
extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaCharge(_stKRPARAM* param) {
    return GuardCommand(param, [&] { return kv::java::LoadJava(*param); });
}

extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaExecute(_stKRPARAM* param) {
    return GuardCommand(param, [&] { return kv::java::ExecuteJava(*param); });
}
