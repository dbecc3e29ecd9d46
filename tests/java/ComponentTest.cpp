// What the Java component tells the host through DLL_bCommande: its tables and texts.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ComponentHarness.h"

namespace kv::javatest {
namespace {

// The request writes a pointer into text through the block argument. A null pointer becomes an
// empty string, so a missing text fails the caller's comparison instead of crashing. For requests
// 4 and 5 the value is the language: 0 for French, 1 for English.
std::string TextOfRequest(ComponentHarness& harness, std::int16_t request, std::uintptr_t value) {
    const char* text = nullptr;
    EXPECT_EQ(1, harness.Request(request, value, &text));
    return text != nullptr ? text : "";
}

TEST(JavaComponent, CommandTableAndInfo) {
    ComponentHarness harness(ComponentPath());
    const _stINFO& info = harness.Info();
    // The unary plus makes a temporary, because gtest takes its operands by reference and a
    // reference must not bind to a packed field. This is an ASSERT because the loop below indexes
    // two commands.
    ASSERT_EQ(2, +info.commandCount);
    EXPECT_EQ(0, +info.constantCount);
    EXPECT_TRUE(info.constants == nullptr);
    EXPECT_EQ(11, +info.messageSection);
    EXPECT_STREQ("C:\\TRACEJAV.TXT", info.traceName);

    struct Expected {
        const char* french;
        const char* english;
        // One entry for each syntax, in syntax-number order: the result type, then the argument
        // types. javaExecute has syntax 0 with one text and syntax 1 with two.
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> syntaxes;
    };
    const Expected expected[] = {
        {"javaCharge", "javaLoad", {{kTypeWord, {kTypeText}}}},
        {"javaExecute",
         "javaExecute",
         {{kTypeNone, {kTypeText}}, {kTypeNone, {kTypeText, kTypeText}}}},
    };
    for (int i = 0; i < 2; ++i) {
        const _stCOMMAND& command = info.commands[i];
        EXPECT_STREQ(expected[i].french, command.nameFrench);
        EXPECT_STREQ(expected[i].english, command.nameEnglish);
        EXPECT_EQ(0, +command.flags);  // a copy: the record is packed
        EXPECT_TRUE(command.function != nullptr);
        ASSERT_EQ(expected[i].syntaxes.size(), +command.syntaxCount);
        for (std::size_t s = 0; s < expected[i].syntaxes.size(); ++s) {
            const _stSYNTAX& syntax = command.syntaxes[s];
            const auto& [result, arguments] = expected[i].syntaxes[s];
            EXPECT_EQ(result, +syntax.resultType);
            ASSERT_EQ(arguments.size(), +syntax.argumentCount);
            for (std::size_t a = 0; a < kMaxArguments; ++a) {
                // Slots past the declared arguments must hold type 0. For javaLoad, slot 0 must be
                // kTypeText and every later slot up to kMaxArguments must be 0.
                std::uint8_t type = a < arguments.size() ? arguments[a] : 0;
                EXPECT_EQ(type, syntax.arguments[a].type) << command.nameEnglish << " " << a;
            }
        }
    }
}

TEST(JavaComponent, TitleAndDescriptionInBothLanguages) {
    ComponentHarness harness(ComponentPath());
    // The texts are single-byte, not UTF-8: octal 350 is the byte E8, e grave, and 340 is E0, a
    // grave. An octal escape ends after three digits, so the letter that follows is not swallowed.
    EXPECT_EQ("Acc\350s java", TextOfRequest(harness, 4, 0));
    EXPECT_EQ("Java calls", TextOfRequest(harness, 4, 1));
    EXPECT_EQ("Contient toutes les fonctions d'appels \340 Java.\r\n",
              TextOfRequest(harness, 5, 0));
    EXPECT_EQ("Contain functions for calling Java.\r\n", TextOfRequest(harness, 5, 1));
}

TEST(JavaComponent, ExecuteBeforeAnyLoadGivesMessage5) {
    ComponentHarness harness(ComponentPath());
    // No Load comes first, so the command must refuse by itself. The text is French because the
    // harness constructor selects language 0, and the number must agree between the parameter
    // block and the error block.
    Outcome outcome = harness.Execute("Echo", "x");
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ(5, outcome.errorNumber);
    EXPECT_EQ(5, outcome.blockNumber);
    EXPECT_EQ(1, outcome.severity);
    EXPECT_EQ("Vous devez appeler javaCharge avant javaExecute", outcome.text);
}

TEST(JavaComponent, EveryMessageExistsInBothLanguages) {
    struct Case {
        std::uint16_t id;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {1, "Erreur lors de l'initialisation de la machine virtuelle Java",
         "Error during initialization of Java virtual machine"},
        {2, "Erreur lors de l'initialisation du classpath de la machine virtuelle Java",
         "Error during initialization of classpath used by Java virtual machine"},
        {3, "Impossible de trouver la classe Java", "Unable to find Java class"},
        {4, "M\351thode statique \"main\" introuvable dans la classe Java",
         "Static main method not found in Java class"},
        {5, "Vous devez appeler javaCharge avant javaExecute", "Call JavaLoad before JavaExecute"},
        {6, "Classe Java String introuvable", "Java String class not found"},
        {7, "Les fonctions K-Langages \"Java\" ne sont accessibles qu'en 32 bits",
         "K-Language Java functions can only be accessed in 32-bit mode"},
        {8, "Vous ne devez faire qu'un seul appel \340 JavaCharge dans votre application",
         "You can only call JavaLoad once in your application"},
        {9, "DLL javai.dll introuvable", "DLL javai.dll not found"},
    };
    ComponentHarness harness(ComponentPath());
    for (const Case& c : cases) {
        // The language goes with each request, so both texts are read without SetLanguage. The
        // right side is a std::string, so the comparison is by content and not by pointer.
        EXPECT_EQ(c.french, harness.ResourceText(c.id, 0)) << c.id;
        EXPECT_EQ(c.english, harness.ResourceText(c.id, 1)) << c.id;
    }
    // 10 is one past the last message; ResourceText turns the failed request into an empty string.
    EXPECT_EQ("", harness.ResourceText(10, 1));
}

#if defined(_WIN32)
// No Windows JVM is installed under Wine: the shim finds none and says so through message 1.
TEST(JavaComponent, NoJvmFoundGivesMessage1) {
    // Must be set before Load, since the search for a JVM happens during that call.
    _putenv("JAVA_HOME=C:\\no-such-java");
    ComponentHarness harness(ComponentPath());
    harness.SetLanguage(1);
    Outcome outcome = harness.Load("C:\\classes");
    EXPECT_EQ(0, outcome.status);
    EXPECT_EQ(1, outcome.errorNumber);
    EXPECT_EQ("Error during initialization of Java virtual machine", outcome.text);
    // The failed load must not count as a load: execute still answers with message 5.
    EXPECT_EQ(5, harness.Execute("Echo").errorNumber);
}
#endif

}  // namespace
}  // namespace kv::javatest
