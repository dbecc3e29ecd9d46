/*
 * Implements six small commands and the tables by which a host finds and calls them. Each command
 * runs its body inside kv::GuardCommand, checks the chosen syntax number with HasSyntax before it
 * reads an argument, then writes a word or text result or reports an error. kTestComponent ties
 * the commands, constants, messages and module functions together. A new command needs an entry in
 * kCommands, a syntax array and a HasSyntax count that agree with each other.
 */
#include "TestComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/Errors.h"
#include "framework/Parameters.h"

namespace kvtest {
namespace {

// The trailing comma turns each KV_MESSAGE entry of the included list into one array element, so
// the macro must be defined before the include.
#define KV_MESSAGE(id, french, english) {id, french, english},
const kv::MessageText kTexts[] = {
#include "TestMessages.def"
};
#undef KV_MESSAGE
const kv::MessageTable kMessages{kTexts, std::size(kTexts)};

const _stSYNTAX kAddSyntax[] = {MakeSyntax(kTypeWord, {kTypeInt, kTypeInt32})};
const _stSYNTAX kEchoSyntax[] = {MakeSyntax(6, {kTypeText})};
// The order of the entries is the syntax number: the number alone is syntax 0, number and severity
// syntax 1. TST_bEchoue tests for 1 and depends on this order.
const _stSYNTAX kFailSyntax[] = {MakeSyntax(kTypeNone, {kTypeInt32}),
                                 MakeSyntax(kTypeNone, {kTypeInt32, kTypeInt32})};
const _stSYNTAX kRealSyntax[] = {MakeSyntax(kTypeWord, {kTypeReal})};
const _stSYNTAX kCreateSyntax[] = {MakeSyntax(kTypeWord, {kTypeName, kTypeInt32}),
                                   MakeSyntax(kTypeWord, {kTypeName, kTypeText, kTypeReal})};
const _stSYNTAX kControlSyntax[] = {MakeSyntax(6, {kTypeControl})};

// The leading number is the length of the syntax array beside it. \351 is an accented e in code
// page 1252; an octal escape ends after three digits, so the letter that follows stays a separate
// character.
const _stCOMMAND kCommands[] = {
    {1, kAddSyntax, "tstAjoute", "tstAdd", TST_bAjoute, 0},
    {1, kEchoSyntax, "tstEcho", "tstEcho", TST_bEcho, 0},
    {2, kFailSyntax, "tstEchoue", "tstFail", TST_bEchoue, 0},
    {1, kRealSyntax, "tstR\351el", "tstReal", TST_bReel, 0},
    {2, kCreateSyntax, "tstCr\351e", "tstCreate", TST_bCree, 0},
    {1, kControlSyntax, "tstChamp", "tstControl", TST_bChamp, 0},
};

const _stCONSTANT kConstants[] = {
    {"tstUn", "tstOne", kTypeWord, 1},
    {"tstDeux", "tstTwo", kTypeWord, 2},
    {"tstMoinsUn", "tstMinusOne", kTypeWord, -1},
};

kv::ModuleCore* CreateModule(const kv::Component& owner) {
    return kv::NewModuleInBlock<TestModule>(owner);
}

// Takes only a module made by CreateModule: the cast restores the TestModule type that was built
// there.
void DestroyModule(kv::ModuleCore* module) {
    kv::DeleteModuleInBlock(static_cast<TestModule*>(module));
}

// A syntax number the command lacks fails without an error block.
bool HasSyntax(const _stKRPARAM* param, int count) {
    // With a count of 2, syntaxes 0 and 1 pass, while -1 and 2 are refused.
    return param->syntax >= 0 && param->syntax < count;
}

void Count(const _stKRPARAM* param) {
    if (auto* module = static_cast<TestModule*>(kv::ModuleOf(param))) ++module->commandsRun;
}

}  // namespace

// The fields are filled by position, so their order must follow kv::Component. Both table lengths
// come from std::size and grow with the arrays.
const kv::Component kTestComponent{
    kCommands,
    static_cast<std::uint16_t>(std::size(kCommands)),
    kConstants,
    static_cast<std::uint16_t>(std::size(kConstants)),
    true,
    {"Composant d'essai", "Test component"},
    {"Contient les fonctions d'essai.\r\n", "Contains test functions.\r\n"},
    6,
    "C:\\TRACE\\TESTCOMPONENT.TXT",
    &kMessages,
    100,
    kv::ShortMemory::Refuse,
    kv::InstanceFrom::Parameter,
    CreateModule,
    DestroyModule,
};

}  // namespace kvtest

using kvtest::HasSyntax;

extern "C" {

std::int32_t KV_STDCALL TST_bAjoute(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 1)) return false;
        kvtest::Count(param);
        // Arguments are numbered from 1. The sum is made first and then narrowed to a 16-bit word:
        // 40 and 2 answer 42.
        kv::WriteWordResult(param,
                            static_cast<std::int16_t>(kv::ArgInt(param, 1) + kv::ArgInt(param, 2)));
        return true;
    });
}

std::int32_t KV_STDCALL TST_bEcho(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 1)) return false;
        kv::MarkArgumentChanged(param, 1);
        kv::WriteTextResult(param, kv::ArgText(param, 1), -1);
        return true;
    });
}

// (number) fails with severity 1; (number, severity) with the given severity.
std::int32_t KV_STDCALL TST_bEchoue(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 2)) return false;
        // Argument 2 is read only under syntax 1, since syntax 0 has none. "tstFail 6, 2" reports
        // severity 2, "tstFail 6" severity 1.
        const auto severity = param->syntax == 1 ? kv::ArgInt16(param, 2) : std::int16_t{1};
        return kv::ReportError(param, severity, kv::ArgInt(param, 1)) != 0;
    });
}

// The value rounded, as a word.
std::int32_t KV_STDCALL TST_bReel(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 1)) return false;
        // std::lround rounds halves away from zero: 2.6 and 2.5 both answer 3, -2.5 answers -3.
        kv::WriteWordResult(param, static_cast<std::int16_t>(std::lround(kv::ArgReal(param, 1))));
        return true;
    });
}

// Answers the length of the name (syntax 0) or of name and text together (syntax 1).
std::int32_t KV_STDCALL TST_bCree(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 2)) return false;
        std::size_t length = std::strlen(kv::ArgText(param, 1));
        // Lengths are in bytes without the terminator. A one-byte name with the text "xy" gives 1
        // + 2 = 3; the real argument of syntax 1 is not read.
        if (param->syntax == 1) length += std::strlen(kv::ArgText(param, 2));
        kv::WriteWordResult(param, static_cast<std::int16_t>(length));
        return true;
    });
}

// The first three words of a control reference, as "dc window third" in hexadecimal.
std::int32_t KV_STDCALL TST_bChamp(_stKRPARAM* param) {
    return kv::GuardCommand(param, [&] {
        if (!HasSyntax(param, 1)) return false;
        KvHostWord words[3] = {};
        // Copying the bytes avoids any demand on the alignment of the argument, which must hold at
        // least three host words.
        std::memcpy(words, param->arguments[1], sizeof words);
        // Three values of up to 16 hexadecimal digits, two spaces and the terminator need 51 bytes
        // at most.
        char text[64];
        std::snprintf(
            text, sizeof text, "%llx %llx %llx", static_cast<unsigned long long>(words[0]),
            static_cast<unsigned long long>(words[1]), static_cast<unsigned long long>(words[2]));
        kv::WriteTextResult(param, text, -1);
        return true;
    });
}

}  // extern "C"
