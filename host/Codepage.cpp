/*
 * Converts text between UTF-8 and the single bytes of code page 1252, and compares names held in
 * 1252. Both directions pass through a code point: one side decodes or builds the UTF-8 sequence,
 * the other uses a table for bytes 0x80 to 0x9F. No state is kept and no error is reported, since
 * input that cannot be converted is replaced or copied through.
 */
#include "host/Codepage.h"

#include <cstdint>

namespace kvhost {
namespace {

// Code points of bytes 0x80 to 0x9F in code page 1252; 0 where the byte is unassigned.
constexpr char32_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char FromCodePoint(char32_t code) {
    // Outside 0x80 to 0x9F a 1252 byte has the same number as its code point.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (int i = 0; i < 32; ++i) {
        // The position in the table gives the byte: 0x20AC is entry 0, so the euro sign becomes
        // 0x80.
        if (kHigh[i] == code && code != 0) return static_cast<char>(0x80 + i);
    }
    return '?';
}

char32_t ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80] ? kHigh[byte - 0x80] : U'?';
    return byte;
}

// Decodes one UTF-8 sequence at `i`; 0 bytes used when it is not a valid one.
int Decode(const std::string& text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Leads 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only encode values below
    // 0x80, so none of them starts a sequence.
    int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF5) length = 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC the code grows from 0x2 to 0x82 to 0x20AC.
    code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    return length;
}

// Three bytes are enough, because ToCodePoint gives nothing above 0x2122.
void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // Capitals here sit 32 below their small letters. 0xD7 is the multiplication sign, and adding
    // 32 would make it equal to the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

}  // namespace

std::string Utf8ToCp1252(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        const int used = lead < 0x80 ? 0 : Decode(text, i, code);
        if (used == 0) {
            // ASCII and undecodable bytes both land here. Moving on by one byte lets a valid
            // sequence right after a bad byte still be decoded.
            out += static_cast<char>(lead);
            ++i;
        } else {
            out += FromCodePoint(code);
            i += used;
        }
    }
    return out;
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) Append(out, ToCodePoint(c));
    return out;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace kvhost
