#include <gtest/gtest.h>

#include "common/unicode.hpp"

namespace zensomat {
namespace {

TEST(Unicode, lowerCasingFollowsTheDefaultFullMapping) {
    const std::pair<const char*, const char*> cases[] = {
        {"ÄRGER", "ärger"},
        {"\xE1\xBA\x9E", "ß"},                 // capital sharp s
        {"\xC4\xB0", "i\xCC\x87"},             // İ becomes i + combining dot
        {"ΟΔΟΣ", "οδος"},                      // final sigma at the end of a word
        {"ΣΑ", "σα"},
        {"Zoe", "zoe"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(to_lower(text), expected) << text;
    }
}

TEST(Unicode, validatesStrictUtf8) {
    EXPECT_TRUE(is_valid_utf8("Grüße 😀"));
    EXPECT_FALSE(is_valid_utf8("\xC3"));                // cut short
    EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));            // overlong
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));        // surrogate
    EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));    // above U+10FFFF
    EXPECT_FALSE(is_valid_utf8("Gr\xFC\xDF" "e"));      // ISO-8859-1
}

TEST(Unicode, stripsUnicodeSpaceAndCutsByCodePoint) {
    EXPECT_EQ(strip_spaces("\xE3\x80\x80 a b\t\xC2\xA0"), "a b");
    EXPECT_EQ(strip_spaces("\x1c" "x" "\x1f"), "x");
    EXPECT_EQ(strip_spaces("   "), "");
    EXPECT_EQ(count_code_points("äöü😀"), 4u);
    EXPECT_EQ(first_code_points("äöü😀", 3), "äöü");
}

}  // namespace
}  // namespace zensomat
