/*
 * Describes the component to the framework as constant tables: messages in two languages, command
 * syntaxes, and commands with their entry points, joined in kJavaComponent with the functions that
 * create and destroy the module.
 */
#include "JavaComponent.h"

#include <iterator>

#include "JavaCommands.h"
#include "JavaModule.h"

namespace kv::java {
namespace {

#define KV_MESSAGE(id, french, english) {id, french, english},
const MessageText kJavaTexts[] = {
#include "JavaMessages.def"
};
#undef KV_MESSAGE
const MessageTable kJavaMessages{kJavaTexts, std::size(kJavaTexts)};

constexpr _stSYNTAX kLoadSyntaxes[] = {MakeSyntax(kTypeWord, {kTypeText})};
// The order matters: an entry's position matches the syntax number ExecuteJava tests, 0 for the
// class name alone and 1 for the class name plus one text.
constexpr _stSYNTAX kExecuteSyntaxes[] = {MakeSyntax(kTypeNone, {kTypeText}),
                                          MakeSyntax(kTypeNone, {kTypeText, kTypeText})};

const _stCOMMAND kJavaCommands[] = {
    {1, kLoadSyntaxes, "javaCharge", "javaLoad", JAVA_bjavaCharge, 0},
    {2, kExecuteSyntaxes, "javaExecute", "javaExecute", JAVA_bjavaExecute, 0},
};

}  // namespace

const Component kJavaComponent{
    kJavaCommands,
    static_cast<std::uint16_t>(std::size(kJavaCommands)),
    nullptr,
    0,
    false,
    {"Acc\350s java", "Java calls"},
    {"Contient toutes les fonctions d'appels \340 Java.\r\n",
     "Contain functions for calling Java.\r\n"},
    kJavaMessageSection,
    "C:\\TRACEJAV.TXT",
    &kJavaMessages,
    0,
    ShortMemory::StoreNull,
    InstanceFrom::Module,
    CreateJavaModule,
    DestroyJavaModule,
};

}  // namespace kv::java
