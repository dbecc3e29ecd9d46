/*
 * Loads a component library, sends it numbered requests through its one exported entry point, and
 * runs table commands through a hand-built parameter block. The constructor fills module_ and
 * info_; command calls look the function up in info_ and pass module_ along, so both must be set
 * first. Load failures are reported to the test and leave commande_ null, which the destructor
 * checks before it sends request 2.
 */
#include "ComponentHarness.h"

namespace kv::javatest {
std::string ComponentPath() {
    return KV_JAVA_COMPONENT;
}
std::string ClassPath() {
    return KV_JAVA_CLASSES;
}
std::string ShimPath() {
    return KV_JAVA_SHIM;
}

ComponentHarness::ComponentHarness(const std::string& libraryPath) {
    std::string error;
    library_ = platform::SharedLibrary::Open(libraryPath, &error);
    if (!library_) {
        ADD_FAILURE() << "cannot load " << libraryPath << ": " << error;
        return;
    }
    commande_ = reinterpret_cast<DllCommandeFn>(library_.Symbol("DLL_bCommande"));
    if (commande_ == nullptr) {
        ADD_FAILURE() << libraryPath << " has no DLL_bCommande";
        return;
    }
    // Request 1 writes the module object into module_, which request 12 then receives, so it must
    // come first. Language 0 makes French the starting language.
    commande_(1, 0, &module_);
    commande_(3, 0, &info_);
    commande_(12, 0, module_);
}

ComponentHarness::~ComponentHarness() {
    if (commande_ != nullptr) {
        commande_(2, reinterpret_cast<std::uintptr_t>(module_), nullptr);
    }
    library_.Release();
}

void ComponentHarness::SetLanguage(std::uint32_t language) {
    commande_(12, language, module_);
}

std::int32_t ComponentHarness::Request(std::int16_t request, std::uintptr_t value, void* block) {
    return commande_(request, value, block);
}

std::string ComponentHarness::ResourceText(std::uint16_t id, std::uint16_t language) {
    char buffer[512] = {};
    _stTEXTREQ request{};
    request.id = id;
    request.language = language;
    request.size = sizeof buffer;
    request.buffer = buffer;
#if defined(_WIN32)
    // The host passes the component's instance; natively 0 names the component itself.
    commande_(17, reinterpret_cast<std::uintptr_t>(library_.Handle()), &request);
#else
    commande_(17, 0, &request);
#endif
    // A result other than 1 gives an empty string, so a missing resource and an empty one look
    // alike to the caller.
    return request.result == 1 ? std::string(buffer) : std::string();
}

const _stCOMMAND* ComponentHarness::Find(const std::string& name) const {
    for (int i = 0; i < info_.commandCount; ++i) {
        const _stCOMMAND& command = info_.commands[i];
        if (name == command.nameFrench || name == command.nameEnglish) {
            return &command;
        }
    }
    return nullptr;
}

Outcome ComponentHarness::Call(const std::string& name, std::int16_t syntax,
                               std::vector<std::string> args, std::uint8_t acceptedResult) {
    Outcome outcome;
    const _stCOMMAND* command = Find(name);
    if (command == nullptr) {
        ADD_FAILURE() << "no command " << name;
        return outcome;
    }
    // Arguments are counted from 1: two arguments give three slots, with slot 0 left null.
    std::vector<void*> slots(args.size() + 1, nullptr);
    std::vector<char> flags(args.size() + 1, 'C');
    for (std::size_t i = 0; i < args.size(); ++i) {
        slots[i + 1] = args[i].data();
    }
    // Starts at -1, so a command that writes no word leaves -1 in outcome.word.
    std::int16_t result = -1;
    _stKRPARAM param{};
    param.syntax = syntax;
    param.argumentCount = static_cast<std::int16_t>(args.size());
    param.arguments = slots.data();
    param.flags = flags.data();
    param.resultType = acceptedResult;
    param.result = &result;
    param.module = module_;
    outcome.status = command->function(&param);
    outcome.resultType = param.resultType;
    outcome.resultSize = param.resultSize;
    outcome.word = result;
    outcome.errorNumber = param.errorNumber;
    outcome.severity = param.error.severity;
    outcome.blockNumber = param.error.number;
    // The text is copied into the outcome before request 9 gets the error block, so it stays
    // readable whatever that request does with the block.
    if (param.error.list != nullptr && param.error.list[0].text != nullptr) {
        outcome.text = param.error.list[0].text;
    }
    commande_(9, 0, &param.error);
    return outcome;
}

}  // namespace kv::javatest
