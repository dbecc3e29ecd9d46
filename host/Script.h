// One line of a kvhost script, split into a name and its arguments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kvhost {

struct Token {
    enum Kind { Word, Text, Integer, Real };
    Kind kind = Word;
    std::string text;  // the word, or the text's bytes after escapes
    std::int64_t integer = 0;
    double real = 0.0;
};

struct Statement {
    std::string name;
    std::vector<Token> arguments;
};

// Parses one line. Blank and comment-only lines give an empty name. On a malformed line gives
// false and says why in `error`.
bool ParseLine(const std::string& line, Statement& statement, std::string& error);

}  // namespace kvhost
