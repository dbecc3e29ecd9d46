/*
 * Tests the parser that splits one script line into a command name and typed arguments. Describe
 * flattens a parsed statement into a string, so that a table can hold each line beside its
 * expected outcome; a second table lists lines that must be refused.
 */
#include <gtest/gtest.h>

#include "host/Script.h"

namespace {

using kvhost::Token;

// Each argument is prefixed with the letter of its kind, so a word and a text with the same
// characters stay distinguishable.
std::string Describe(const kvhost::Statement& statement) {
    std::string out = statement.name;
    for (const Token& token : statement.arguments) {
        switch (token.kind) {
            case Token::Word:
                out += " w:" + token.text;
                break;
            case Token::Text:
                out += " t:" + token.text;
                break;
            case Token::Integer:
                out += " i:" + std::to_string(token.integer);
                break;
            case Token::Real:
                // std::to_string prints six decimals, hence -2.5e1 is expected as -25.000000.
                out += " r:" + std::to_string(token.real);
                break;
        }
    }
    return out;
}

TEST(Script, LinesAndTheirArguments) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"grCreate \"c1\", grPie", "grCreate t:c1 w:grPie"},
        {"grCreate(\"c1\", grPie)  # comment", "grCreate t:c1 w:grPie"},
        {"  grAddData \"c\" 1 -2.5e1", "grAddData t:c i:1 r:-25.000000"},
        {"x \"a # not a comment\" 0x10", "x t:a # not a comment i:16"},
        {"x \"say \\\"hi\\\"\\n\"", "x t:say \"hi\"\n"},
        {"grCr\xC3\xA9"
         "e \"\xC3\xA9\"",
         "grCr\xC3\xA9"
         "e t:\xC3\xA9"},
        {"grDraw()", "grDraw"},
        {"x nan, -inf, +Infinity, INF, 1.5", "x r:nan r:-inf r:inf r:inf r:1.500000"},
        {"x nano, infinite", "x w:nano w:infinite"},
        {"   # only a comment", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        kvhost::Statement statement;
        std::string error;
        // Blank and comment lines also parse successfully, leaving an empty name and no arguments.
        EXPECT_TRUE(kvhost::ParseLine(c.line, statement, error)) << c.line << ": " << error;
        EXPECT_EQ(Describe(statement), c.expected) << c.line;
    }
}

TEST(Script, MalformedLines) {
    // The last line holds an integer of twenty nines, beyond what 64 bits can represent; "x (1) 2"
    // has an argument after the closing parenthesis.
    const char* lines[] = {"x \"open",
                           "x (1, 2",
                           "x 1, 2)",
                           "x 12abc",
                           "x (1) 2",
                           "\"text\" first",
                           "x 99999999999999999999"};
    for (const char* line : lines) {
        kvhost::Statement statement;
        std::string error;
        EXPECT_FALSE(kvhost::ParseLine(line, statement, error)) << line;
        // A refusal must also explain itself with a message.
        EXPECT_FALSE(error.empty()) << line;
    }
}

}  // namespace
