/*
 * Loads KV553GRF.dll and sends requests through its DLL_bCommande export; commands are looked up
 * by name with GetProcAddress. If loading fails, all members stay null and Loaded() is false.
 */
#include "ComponentAccess.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart::test {

ComponentAccess::ComponentAccess() {
    HMODULE module = LoadLibraryA("KV553GRF.dll");
    if (module == nullptr) return;
    library_ = module;
    instance_ = module;
    entry_ =
        reinterpret_cast<EntryFn>(reinterpret_cast<void*>(GetProcAddress(module, "DLL_bCommande")));
}

// Gives back the reference taken by LoadLibraryA. Pointers obtained from Export must not be used
// after this.
ComponentAccess::~ComponentAccess() {
    if (library_ != nullptr) FreeLibrary(static_cast<HMODULE>(library_));
}

std::int32_t ComponentAccess::Commande(std::int16_t request, std::uintptr_t value,
                                       void* block) const {
    return entry_(request, value, block);
}

KvCommandFn ComponentAccess::Export(const std::string& name) const {
    if (library_ == nullptr) return nullptr;
    return reinterpret_cast<KvCommandFn>(
        reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library_), name.c_str())));
}

}  // namespace kv::chart::test
