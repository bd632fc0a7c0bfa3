#include <gtest/gtest.h>

#include <string>
#include <string_view>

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

struct ShortenCase {
    std::string text;
    std::size_t most;
    std::string at_end;     // shorten_end
    std::string in_middle;  // shorten_middle
};

std::string times(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

TEST(Unicode, shorteningCutsWholeCodePointsAndMarksTheCut) {
    const ShortenCase cases[] = {
        {"", 1, "", ""},
        {"abcde", 5, "abcde", "abcde"},
        {"abcdef", 5, "abcd…", "ab…ef"},
        {"abcdefg", 6, "abcde…", "abc…fg"},
        {"abcdef", 1, "…", "…"},
        {times("ü", 5), 5, times("ü", 5), times("ü", 5)},  // ten bytes, five code points
        {times("ü", 6), 5, times("ü", 4) + "…", "üü…üü"},
        {"😀a😀b😀c", 5, "😀a😀b…", "😀a…😀c"},
        {"/home/" + times("x", 1000) + "/noten_export.csv", 35,
         "/home/" + times("x", 28) + "…", "/home/" + times("x", 11) + "…/noten_export.csv"},
        // Broken bytes (a Linux path may hold any): cut before a byte that begins a
        // character, never inside one.
        {"a\xFC" "b\xFC" "c\xE2\x82\xAC" "d", 5, "a\xFC" "b\xFC" "…", "a\xFC" "…\xE2\x82\xAC" "d"},
    };
    for (const ShortenCase& c : cases) {
        std::string buffer;
        EXPECT_EQ(shorten_end(c.text, c.most, buffer), c.at_end) << c.text << " / " << c.most;
        EXPECT_EQ(shorten_middle(c.text, c.most), c.in_middle) << c.text << " / " << c.most;
        EXPECT_LE(count_code_points(shorten_middle(c.text, c.most)), c.most);
    }
}

}  // namespace
}  // namespace zensomat
