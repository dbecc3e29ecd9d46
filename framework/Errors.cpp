// Error blocks: filled by ReportError, released by request 9.
#include "framework/Errors.h"

#include <cstdio>
#include <cstring>

#include "framework/BlockAllocator.h"
#include "framework/Messages.h"
#include "framework/Module.h"

namespace kv {
namespace {

constexpr std::int16_t kErrorEntries = 2;

KvInstance InstanceFor(const _stKRPARAM* param, const ModuleCore* module) {
    KvInstance instance = param->instance;
    if (module != nullptr && module->component.instanceFrom == InstanceFrom::Module) {
        instance = module->instance;
    }
#ifndef _WIN32
    // A native host has no instance handle to put in the block; the component's own table serves.
    if (instance == nullptr && module != nullptr) instance = module->instance;
#endif
    return instance;
}

// The message text of `number` in the module's language into the error's text block.
void FillText(const _stKRPARAM* param, std::int32_t number, char* textBlock) {
    const ModuleCore* module = ModuleOf(param);
    char message[kErrorMessageSize] = {};
    const char* path = module ? module->messagePath : "";
    const Language language = module ? module->language : Language::French;
    const std::uint32_t section = module ? module->component.messageSection : 0;
    if (LoadMessage(InstanceFor(param, module), path, static_cast<std::uint32_t>(number), message,
                    sizeof message, language, section)) {
        std::snprintf(textBlock, kErrorTextBlockSize, "%s", message);
    }
}

void FillBlock(_stKRPARAM* param, std::int16_t severity, std::int32_t number) {
    _stERRBLOCK block{};
    block.severity = static_cast<std::uint16_t>(severity);
    block.number = number;
    block.list = static_cast<_stERRENTRY*>(AllocateBlock(sizeof(_stERRENTRY) * kErrorEntries));
    // Without a list the host sees no entries, so nothing is released through a null list.
    block.count = block.list ? kErrorEntries : 0;
    if (block.list != nullptr) {
        char* text = static_cast<char*>(AllocateBlock(kErrorTextBlockSize));
        block.list[0].word = 0;
        block.list[0].text = text;
        if (text != nullptr) FillText(param, number, text);
    }
    param->error = block;
}

}  // namespace

std::int32_t ReportError(_stKRPARAM* param, std::int16_t severity, std::int32_t number) {
    if (param == nullptr) return 0;
    ModuleCore* module = ModuleOf(param);
    if (module != nullptr) module->BeforeErrorBlock(number);
    FillBlock(param, severity, number);
    param->errorNumber = number;
    return 0;
}

void ReleaseErrorBlock(_stERRBLOCK* block) {
    if (block == nullptr) return;
    _stERRENTRY* list = block->list;
    if (list != nullptr) {
        // Every list this library hands out holds two entries; a larger count from the host
        // would walk past the list.
        const int count = block->count < kErrorEntries ? block->count : kErrorEntries;
        for (int i = 0; i < count; ++i) {
            ReleaseBlock(list[i].text);  // a null text is skipped
        }
        ReleaseBlock(list);
    }
    std::memset(block, 0, sizeof *block);
}

}  // namespace kv
