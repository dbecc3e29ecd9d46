// The two commands of the Java component: start a VM with a class path, run a static main.
#pragma once

#include <cstdint>

#include "framework/HostRecords.h"

namespace kv::java {

enum JavaMessage : std::int32_t {
    kMsgDefaultArgs = 1,
    kMsgCreateVm = 2,
    kMsgNoClass = 3,
    kMsgNoMain = 4,
    kMsgNotLoaded = 5,
    kMsgNoString = 6,
    kMsgLoadedTwice = 8,
    kMsgNoRuntime = 9,
};

// "javaCharge"/"javaLoad": argument 1 is the class path. Boolean result true on success.
std::int32_t LoadJava(_stKRPARAM& param);

// "javaExecute": argument 1 the class name, argument 2 (syntax 1 only) the one text for main.
std::int32_t ExecuteJava(_stKRPARAM& param);

}  // namespace kv::java

// The command functions as the host calls them (exported by name).
extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaCharge(_stKRPARAM* param);
extern "C" KV_EXPORT std::int32_t KV_STDCALL JAVA_bjavaExecute(_stKRPARAM* param);
