// A small component for the framework and kvhost tests: a few commands over every argument
// kind, a constant table, four messages, and a trace name longer than 20 characters.
#pragma once

#include "framework/Component.h"

namespace kvtest {

extern const kv::Component kTestComponent;

// The module object: block-allocated and zero-filled like the chart component's.
struct TestModule : kv::ModuleCore {
    explicit TestModule(const kv::Component& owner) : ModuleCore(owner) {}
    int commandsRun = 0;
};

}  // namespace kvtest

extern "C" {
KV_EXPORT std::int32_t KV_STDCALL TST_bAjoute(_stKRPARAM* param);
KV_EXPORT std::int32_t KV_STDCALL TST_bEcho(_stKRPARAM* param);
KV_EXPORT std::int32_t KV_STDCALL TST_bEchoue(_stKRPARAM* param);
KV_EXPORT std::int32_t KV_STDCALL TST_bReel(_stKRPARAM* param);
KV_EXPORT std::int32_t KV_STDCALL TST_bCree(_stKRPARAM* param);
KV_EXPORT std::int32_t KV_STDCALL TST_bChamp(_stKRPARAM* param);
}
