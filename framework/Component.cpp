// DLL_bCommande: the host's requests, answered the same way for every component.
#include "framework/Component.h"

#include <cstring>

#include "fileservices/FileLayer.h"
#include "framework/BlockAllocator.h"
#include "framework/Errors.h"

namespace kv {
namespace {

// Used while the host has installed no table of its own.
constexpr const char* kBuiltInModules[] = {
    "KV553EXE.DLL", "KV553XQ.DLL",  "KV553DB.DLL",  "KV553SQL.DLL", "KV553CPL.DLL",
    "KV553IMG.DLL", "KV551FIC.DLL", "KV553EXE.DLL", "KV553OLE.DLL", "KV553KVW.DLL",
    "KV553STD.DLL", "KV553COM.DLL", "KV553GRF.DLL", "KV553PRN.DLL", "KV553MAT.DLL",
    "KV553RPL.DLL", "KV553ODB.DLL", "KV553JAV.DLL", "KV553ACC.DLL",
};
constexpr int kBuiltInCount = sizeof(kBuiltInModules) / sizeof(kBuiltInModules[0]);

// One per library, shared by every module object (request 7).
const _stMODTABLE* gHostModules = nullptr;

// Request 8 hands the host a pointer to this word.
std::uint16_t gVersionWord = 100;

enum Request : std::int16_t {
    kCreate = 1,
    kDestroy = 2,
    kInfo = 3,
    kTitle = 4,
    kDescription = 5,
    kHelpFile = 6,
    kModuleTable = 7,
    kVersionRecord = 8,
    kReleaseError = 9,
    kFive = 10,
    kLanguage = 12,
    kLoadString = 17,
};

std::int32_t CreateModule(const Component& component, void* block) {
    ModuleCore* module = component.createModule(component);
    if (module == nullptr && component.onShortMemory == ShortMemory::Refuse) return 0;
    if (module != nullptr) {
        // The result is ignored: a component without its file layer still serves commands,
        // it only loses the message file.
        WF_bInitModule(component.fileHandleCount, 1, ModuleFileName(kFileServicesModule));
    }
    std::memcpy(block, &module, sizeof module);
    return 1;
}

void DestroyModule(const Component& component, std::uintptr_t value) {
    if (value == 0) return;
    component.destroyModule(reinterpret_cast<ModuleCore*>(value));
    WF_bFinModule();
}

void FillInfo(const Component& component, _stINFO* info) {
    info->commandCount = component.commandCount;
    info->commands = component.commands;
    if (component.reportsConstants) {
        info->constantCount = component.constantCount;
        info->constants = component.constants;
    }
    info->messageSection = component.messageSection;
    // At most 20 characters; the byte after them ends the name in every case.
    const std::size_t length = strnlen(component.traceFile, kTraceNameLength);
    std::memset(info->traceName, 0, kTraceNameLength);
    std::memcpy(info->traceName, component.traceFile, length);
    info->traceEnd = 0;
}

void StoreText(void* block, const char* text) {
    std::memcpy(block, &text, sizeof text);
}

std::int32_t VersionRecord(std::uintptr_t value, void* block) {
    auto* errorShape = static_cast<_stERRBLOCK*>(block);
    if (value == 1) {
        _stVERSIONREC* record = nullptr;
        // The second 32-bit word of the block carries the record's address on this request.
        std::memcpy(&record, static_cast<char*>(block) + 4, sizeof record);
        gVersionWord = 100;
        if (record != nullptr) {
            record->word = &gVersionWord;
            record->kind = 3;
            const std::uint16_t values[3] = {2, 1, 0};
            std::memcpy(record->values, values, sizeof values);
        }
#if !KV_32BIT_LAYOUT
        // A 64-bit address at offset 4 covers the list field: there is no list to release.
        std::memset(block, 0, sizeof(_stERRBLOCK));
        return 1;
#endif
    }
    ReleaseErrorBlock(errorShape);
    return value == 0 || value == 1 ? 1 : 0;
}

void SetLanguageOrPath(std::uintptr_t value, void* block) {
    auto* module = static_cast<ModuleCore*>(block);
    if (value == 0 || value == 1) {
        module->language = LanguageOf(static_cast<std::uint32_t>(value));
        return;
    }
    const char* path = reinterpret_cast<const char*>(value);
    std::strncpy(module->messagePath, path, kMessagePathLength);
    module->messagePath[kMessagePathLength] = '\0';
}

void LoadText(const Component& component, std::uintptr_t value, _stTEXTREQ* request) {
    KvInstance instance = reinterpret_cast<KvInstance>(value);
#ifndef _WIN32
    // A native host has no instance handle to give; 0 names the component itself.
    if (instance == nullptr) instance = ComponentInstance(component);
#else
    (void)component;
#endif
    std::uint32_t id = request->id;
    if (LanguageOf(request->language) == Language::English) id += kEnglishOffset;
    request->result = static_cast<std::uint16_t>(
        LoadStringResource(instance, id, request->buffer, request->size));
}

// Requests whose block is written need one; a host that passes none gets 0, not a crash.
bool NeedsBlock(std::int16_t request) {
    switch (request) {
        case kCreate:
        case kInfo:
        case kTitle:
        case kDescription:
        case kHelpFile:
        case kVersionRecord:
        case kReleaseError:
        case kFive:
        case kLanguage:
        case kLoadString:
            return true;
        default:
            return false;
    }
}

std::int32_t Dispatch(const Component& c, std::int16_t request, std::uintptr_t value, void* block) {
    const bool english = value == 1;
    switch (request) {
        case kCreate:
            return CreateModule(c, block);
        case kDestroy:
            DestroyModule(c, value);
            return 1;
        case kInfo:
            FillInfo(c, static_cast<_stINFO*>(block));
            return 1;
        case kTitle:
            StoreText(block, english ? c.title.english : c.title.french);
            return 1;
        case kDescription:
            StoreText(block, english ? c.description.english : c.description.french);
            return 1;
        case kHelpFile:
            StoreText(block, "kvlang.hlp");
            return 1;
        case kModuleTable:
            gHostModules = reinterpret_cast<const _stMODTABLE*>(value);
            return 1;
        case kVersionRecord:
            return VersionRecord(value, block);
        case kReleaseError:
            ReleaseErrorBlock(static_cast<_stERRBLOCK*>(block));
            return 1;
        case kFive: {
            const std::uint32_t five = 5;
            std::memcpy(block, &five, sizeof five);
            return 1;
        }
        case kLanguage:
            SetLanguageOrPath(value, block);
            return 1;
        case kLoadString:
            LoadText(c, value, static_cast<_stTEXTREQ*>(block));
            return 1;
        default:
            return 0;
    }
}

}  // namespace

ModuleCore::ModuleCore(const Component& owner)
    : component(owner), instance(ComponentInstance(owner)) {}

ModuleCore::~ModuleCore() = default;

const char* ModuleFileName(int index) {
    if (gHostModules != nullptr) {
        if (index < 0 || index >= gHostModules->count || gHostModules->entries == nullptr) {
            return "";
        }
        return gHostModules->entries[index].name;
    }
    return index >= 0 && index < kBuiltInCount ? kBuiltInModules[index] : "";
}

std::int32_t Commande(const Component& component, std::int16_t request, std::uintptr_t value,
                      void* block) noexcept {
    if (NeedsBlock(request) && block == nullptr) return 0;
    return platform::GuardBoundary<std::int32_t>(
        0, [&] { return Dispatch(component, request, value, block); });
}

}  // namespace kv
