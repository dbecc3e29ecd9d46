// What a component library describes to the framework, and the framework part of every module
// object made from that description.
#pragma once

#include <cstdint>

#include "framework/HostRecords.h"
#include "framework/Messages.h"

namespace kv {

class ModuleCore;

struct BilingualText {
    const char* french;
    const char* english;
    const char* For(Language language) const {
        return language == Language::English ? english : french;
    }
};

// What request 1 does when the module object cannot be made.
enum class ShortMemory {
    Refuse,     // return 0 and store nothing
    StoreNull,  // store a null object and return 1
};

// Where ReportError takes the instance handle for string resources from.
enum class InstanceFrom {
    Parameter,  // offset 71 of the parameter block
    Module,     // the module object (the library's own instance)
};

struct Component {
    const _stCOMMAND* commands;
    std::uint16_t commandCount;
    const _stCONSTANT* constants;
    std::uint16_t constantCount;
    bool reportsConstants;  // a component without a constant table leaves those fields alone
    BilingualText title;
    BilingualText description;
    std::uint16_t messageSection;
    const char* traceFile;
    const MessageTable* messages;  // native string table; the win32 build uses the resources
    std::int32_t fileHandleCount;  // passed to WF_bInitModule
    ShortMemory onShortMemory;
    InstanceFrom instanceFrom;
    // Makes the module object, or gives null when memory is short. Its ModuleCore is what the
    // host holds; the file layer is started and ended around it by the framework.
    ModuleCore* (*createModule)(const Component&);
    void (*destroyModule)(ModuleCore*);
};

constexpr int kMessagePathLength = 260;

// The framework part of every module object: what the host's parameter blocks name.

class ModuleCore {
public:
    explicit ModuleCore(const Component& owner);
    virtual ~ModuleCore();
    ModuleCore(const ModuleCore&) = delete;
    ModuleCore& operator=(const ModuleCore&) = delete;

    // Called by ReportError before the error block is filled: a component that tells the user
    // about an error in its own way (a box of its own) does it here.
    virtual void BeforeErrorBlock(std::int32_t /*number*/) {}

    const Component& component;
    KvInstance instance;  // the component's own library
    Language language = Language::French;
    char messagePath[kMessagePathLength + 1] = {};  // empty: no message file
};

// The module object named in a parameter block (null when the host gave none).
inline ModuleCore* ModuleOf(const _stKRPARAM* param) {
    return param ? static_cast<ModuleCore*>(param->module) : nullptr;
}

}  // namespace kv
