/*
 * Turns one script line into a name and typed arguments in a single pass from left to right.
 * ParseLine owns the order: name, optional opening parenthesis, arguments, matching closing
 * parenthesis, then nothing but separators or a comment. The scanner holds the position that these
 * steps share, and ParseArgument picks the token kind from the next character. The first error
 * ends the parse, leaving in the statement whatever was read before it.
 */
#include "host/Script.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace kvhost {
namespace {

bool IsWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned cast keeps isalnum defined for bytes above 0x7F, which count as word bytes so
    // that accented names stay whole.
    return std::isalnum(byte) || c == '_' || c == '.' || byte >= 0x80;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r';
}

bool IsNonFinite(const std::string& text);

class Scanner {
public:
    explicit Scanner(const std::string& line) : line_(line) {}

    void SkipSeparators() {
        while (pos_ < line_.size() && IsSeparator(line_[pos_])) ++pos_;
    }
    // A # ends the line only where a token could start or has just ended; inside quotes, Text
    // takes it as an ordinary byte.
    bool AtEnd() const { return pos_ >= line_.size() || line_[pos_] == '#'; }
    char Peek() const { return pos_ < line_.size() ? line_[pos_] : '\0'; }
    void Skip() { ++pos_; }

    std::string Word() {
        const std::size_t start = pos_;
        while (pos_ < line_.size() && IsWordByte(line_[pos_])) ++pos_;
        return line_.substr(start, pos_ - start);
    }

    bool Text(std::string& out, std::string& error) {
        ++pos_;  // the opening quote
        while (pos_ < line_.size() && line_[pos_] != '"') {
            char c = line_[pos_++];
            // Consuming the escaped byte here keeps \" from ending the loop as a closing quote.
            if (c == '\\' && pos_ < line_.size()) c = Escape(line_[pos_++]);
            out += c;
        }
        if (pos_ >= line_.size()) {
            error = "text without its closing quote";
            return false;
        }
        ++pos_;
        return true;
    }

    bool Number(Token& token, std::string& error) {
        const std::size_t start = pos_;
        if (Peek() == '-' || Peek() == '+') ++pos_;
        // Takes the whole run, so 12ab is one bad number instead of 12 followed by ab. A sign
        // continues the number only after e or E, as in 1e-5.
        while (pos_ < line_.size() &&
               (IsWordByte(line_[pos_]) || ((line_[pos_] == '-' || line_[pos_] == '+') &&
                                            (line_[pos_ - 1] == 'e' || line_[pos_ - 1] == 'E')))) {
            ++pos_;
        }
        return ToNumber(line_.substr(start, pos_ - start), token, error);
    }

private:
    static char Escape(char c) {
        switch (c) {
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 't':
                return '\t';
            default:
                return c;  // \" and \\ stand for themselves
        }
    }

    static bool ToNumber(const std::string& text, Token& token, std::string& error) {
        char* end = nullptr;
        errno = 0;
        // The 0x test keeps hexadecimal digits from looking like an exponent: 0x1E is the integer
        // 30, while 1e3 is the real 1000.
        const bool isReal = IsNonFinite(text) || (text.find_first_of(".eE") != std::string::npos &&
                                                  text.find("0x") == std::string::npos);
        if (isReal) {
            token.kind = Token::Real;
            token.real = std::strtod(text.c_str(), &end);
        } else {
            token.kind = Token::Integer;
            // Base 0 lets the prefix choose the base, so 010 gives 8 and 0x10 gives 16.
            token.integer = std::strtoll(text.c_str(), &end, 0);
        }
        // Rejects text with no digits (a lone -), leftover characters (12ab) and values out of
        // range; the last shows only in errno, hence its reset above.
        if (end == text.c_str() || *end != '\0' || errno == ERANGE) {
            error = "not a number: " + text;
            return false;
        }
        token.text = text;
        return true;
    }

    // Held by reference, so the line must outlive the scanner.
    const std::string& line_;
    std::size_t pos_ = 0;
};

// nan, inf and infinity, in any case and with an optional sign: the values a 4GL program's
// arithmetic can hand a command, which no decimal number spells.
bool IsNonFinite(const std::string& text) {
    std::string word = text;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "nan" || word == "inf" || word == "infinity";
}

bool ParseArgument(Scanner& scanner, Token& token, std::string& error) {
    const char c = scanner.Peek();
    if (c == '"') {
        token.kind = Token::Text;
        return scanner.Text(token.text, error);
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
        return scanner.Number(token, error);
    }
    token.kind = Token::Word;
    token.text = scanner.Word();
    // An empty word means nothing was consumed, as for a stray (; accepting it would keep
    // ParseLine's loop at the same position forever.
    if (token.text.empty()) {
        error = std::string("unexpected character '") + c + "'";
        return false;
    }
    // Unsigned nan and inf start with a letter and so arrive as words; signed ones go through
    // Number.
    if (IsNonFinite(token.text)) {
        token.kind = Token::Real;
        token.real = std::strtod(token.text.c_str(), nullptr);
    }
    return true;
}

}  // namespace

bool ParseLine(const std::string& line, Statement& statement, std::string& error) {
    statement = Statement{};
    Scanner scanner(line);
    scanner.SkipSeparators();
    if (scanner.AtEnd()) return true;
    statement.name = scanner.Word();
    if (statement.name.empty()) {
        error = "a line starts with a command name";
        return false;
    }
    scanner.SkipSeparators();
    const bool parenthesised = scanner.Peek() == '(';
    if (parenthesised) scanner.Skip();
    // Commas are mere separators, so f(1,,2) has two arguments, the same as f 1 2.
    for (scanner.SkipSeparators(); !scanner.AtEnd() && scanner.Peek() != ')';
         scanner.SkipSeparators()) {
        Token token;
        if (!ParseArgument(scanner, token, error)) return false;
        statement.arguments.push_back(token);
    }
    // Fails both for f(1 and for f 1), since the parentheses must be both present or both absent.
    if (parenthesised != (scanner.Peek() == ')')) {
        error = "unbalanced parenthesis";
        return false;
    }
    if (parenthesised) scanner.Skip();
    scanner.SkipSeparators();
    if (!scanner.AtEnd()) {
        error = "text after the closing parenthesis";
        return false;
    }
    return true;
}

}  // namespace kvhost
