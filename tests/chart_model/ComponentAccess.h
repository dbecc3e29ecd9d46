// The chart component as a test host reaches it: natively the linked component description,
// on win32 the built KV553GRF.dll loaded by name (its string resources, its exports).
#pragma once

#include <cstdint>
#include <string>

#include "framework/HostRecords.h"

namespace kv::chart::test {

class ComponentAccess {
public:
    // Loads the component; Loaded() tells whether that worked.
    ComponentAccess();
    ~ComponentAccess();
    ComponentAccess(const ComponentAccess&) = delete;
    ComponentAccess& operator=(const ComponentAccess&) = delete;

    bool Loaded() const { return entry_ != nullptr; }
    std::int32_t Commande(std::int16_t request, std::uintptr_t value, void* block) const;
    KvInstance Instance() const { return instance_; }
    // An exported function by its export name; null when the export is missing.
    KvCommandFn Export(const std::string& name) const;

private:
    using EntryFn = std::int32_t(KV_STDCALL*)(std::int16_t, std::uintptr_t, void*);
    EntryFn entry_ = nullptr;
    KvInstance instance_ = nullptr;
    void* library_ = nullptr;
};

}  // namespace kv::chart::test
