/*
 * Checks the conversion between UTF-8 and code page 1252 and the comparison of command names that
 * ignores case. Fixed pairs cover the special inputs, and a sweep over single bytes checks that
 * going to UTF-8 and back loses nothing.
 */
#include <gtest/gtest.h>

#include "host/Codepage.h"

namespace {

TEST(Codepage, Utf8ToCp1252) {
    struct Case {
        std::string utf8;
        std::string cp1252;
    };
    // The literals are split after \xE9 because a hexadecimal escape would otherwise swallow the
    // following e as another digit.
    const Case cases[] = {
        {"grCr\xC3\xA9"
         "e",
         "grCr\xE9"
         "e"},
        {"\xE2\x82\xAC \xC5\x92", "\x80 \x8C"},  // euro sign, OE ligature
        {"grCr\xE9"
         "e",
         "grCr\xE9"
         "e"},                  // already 1252: kept
        {"\xE4\xB8\xAD", "?"},  // not in 1252
        {"\xC3", "\xC3"},       // cut sequence: taken as 1252
        {"plain", "plain"},
    };
    for (const Case& c : cases) EXPECT_EQ(kvhost::Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(Codepage, RoundTripOfEveryAssignedByte) {
    for (int byte = 1; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        // Code page 1252 assigns no character to these five bytes.
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) continue;
        EXPECT_EQ(kvhost::Utf8ToCp1252(kvhost::Cp1252ToUtf8(text)), text) << byte;
    }
}

TEST(Codepage, NamesMatchWithoutRegardToCase) {
    EXPECT_TRUE(
        kvhost::SameName("GRCR\xC9"
                         "E",
                         "grCr\xE9"
                         "e"));
    EXPECT_TRUE(kvhost::SameName("javaload", "javaLoad"));
    // Case is ignored but accents are not: a plain e does not match an accented one.
    EXPECT_FALSE(kvhost::SameName("grCree",
                                  "grCr\xE9"
                                  "e"));
    EXPECT_FALSE(kvhost::SameName("grCreat", "grCreate"));
}

}  // namespace
