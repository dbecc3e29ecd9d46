// The component framework: what a component library supplies, and the host entry point built
// from it.
//
// How a component is put together (the Java component as example):
//
//   1. Messages, one list, the only place their texts live (java/component/JavaMessages.def).
//      French, then English, as code page 1252 byte escapes, octal so that no following letter
//      joins the escape ("\351" for e acute, "\042" for a double quote):
//        KV_MESSAGE(3, "Impossible de trouver la classe Java", "Unable to find Java class")
//
//   2. The resource script of the DLL expands that list into the string table (French at N,
//      English at N + 10000):
//        #include "framework/MessageResources.h"
//        LANGUAGE 0x0C, 0x01
//        STRINGTABLE
//        BEGIN
//        #include "java/component/JavaMessages.def"
//        END
//      and one C++ source expands it into the native table:
//        #define KV_MESSAGE(id, french, english) {id, french, english},
//        const MessageText kJavaTexts[] = {
//        #include "java/component/JavaMessages.def"
//        };
//        #undef KV_MESSAGE
//        const MessageTable kJavaMessages{kJavaTexts, std::size(kJavaTexts)};
//
//   3. The tables, built at compile time (framework/HostRecords.h):
//        const _stSYNTAX kLoadSyntax[] = {MakeSyntax(kTypeWord, {kTypeText})};
//        const _stCOMMAND kCommands[] = {
//            {1, kLoadSyntax, "javaCharge", "javaLoad", JAVA_bjavaCharge, 0}, ...};
//
//   4. The description, with the module object's making and unmaking. The module object
//      derives from ModuleCore (framework/Module.h: language, message-file path, instance); the
//      host receives the ModuleCore address and hands it back in every _stKRPARAM:
//        const Component kJava{kCommands, 2, nullptr, 0, false, {"Acc\350s java", "Java calls"},
//                              {...}, 11, "C:\\TRACEJAV.TXT", &kJavaMessages, 0,
//                              ShortMemory::StoreNull, InstanceFrom::Module, CreateJava,
//                              DestroyJava};
//
//   5. The DLL shell (a .def file exports DLL_bCommande and the command functions):
//        KV_DEFINE_DLL_COMMANDE(kJava)
//      and every command function runs its body through GuardCommand so no exception
//      crosses into the host:
//        extern "C" KV_EXPORT int32_t KV_STDCALL JAVA_bjavaCharge(_stKRPARAM* p) {
//            return GuardCommand(p, [&] { return LoadJava(*p); });
//        }
//
// On the native build the same sources make a shared library that kvhost loads with dlopen;
// build it with hidden visibility so its framework copy never binds to another one.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "framework/HostRecords.h"
#include "framework/Messages.h"
#include "framework/Module.h"
#include "platform/Boundary.h"

namespace kv {

// Handles one DLL_bCommande request for the component. Never throws.
std::int32_t Commande(const Component& component, std::int16_t request, std::uintptr_t value,
                      void* block) noexcept;

// The library's own instance handle: its HMODULE on win32, its message table natively.
KvInstance ComponentInstance(const Component& component);

// The file name of module `index`: the host's table when installed, else the built-in list;
// the empty text for an index outside either.
const char* ModuleFileName(int index);

constexpr int kFileServicesModule = 6;

// Runs a command body; an escaping exception fails the command the way the interface fails.
template <class Body>
std::int32_t GuardCommand(_stKRPARAM* param, Body&& body) noexcept {
    if (param == nullptr) return 0;
    return platform::GuardBoundary<std::int32_t>(0, [&] { return body() ? 1 : 0; });
}

// Places a module object type (deriving from ModuleCore) in a zero-filled block of the block
// allocator, as the chart component's module object must be; null when memory is short.
template <class Module, class... Args>
Module* NewModuleInBlock(Args&&... args);
template <class Module>
void DeleteModuleInBlock(Module* module);

}  // namespace kv

// The exported entry point of a component DLL.
#define KV_DEFINE_DLL_COMMANDE(component)                          \
    extern "C" KV_EXPORT std::int32_t KV_STDCALL DLL_bCommande(    \
        std::int16_t request, std::uintptr_t value, void* block) { \
        return ::kv::Commande(component, request, value, block);   \
    }

#include "framework/BlockAllocator.h"

namespace kv {

template <class Module, class... Args>
Module* NewModuleInBlock(Args&&... args) {
    void* memory = AllocateBlock(sizeof(Module));
    if (memory == nullptr) return nullptr;
    try {
        return new (memory) Module(std::forward<Args>(args)...);
    } catch (...) {
        ReleaseBlock(memory);
        return nullptr;
    }
}

template <class Module>
void DeleteModuleInBlock(Module* module) {
    if (module == nullptr) return;
    module->~Module();
    ReleaseBlock(module);
}

}  // namespace kv
