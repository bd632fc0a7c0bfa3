#include <gtest/gtest.h>

#include <string>

#include "overview/win_ansi.hpp"

namespace zensomat {
namespace {

TEST(WinAnsi, convert_keepsWhatTheFontShowsAndReplacesTheRestVisibly) {
    const struct {
        const char* utf8;
        std::string expected;
        bool as_typed;  // every letter and mark kept
    } cases[] = {
        {"", "", true},
        {"Anna 2+ (gut)", "Anna 2+ (gut)", true},
        {"Gesamtübersicht Ömer ß", "Gesamt\xFC" "bersicht \xD6mer \xDF", true},
        {"– … • € „x“", "\x96 \x85 \x95 \x80 \x84x\x93", true},
        {"📘 Zensomat", "\x95 Zensomat", true},
        {"👤📈", "\x95\x95", true},
        {"👍🏽 ❤️ ✓", "\x95 \x95 \x95", true},         // skin tone and variation selector dropped
        {"👨‍👩‍👧!", "\x95!", true},                // one joined symbol, one stand-in
        {"🇩🇪🇫🇷", "\x95\x95", true},                 // two flags
        {"Dvořák Łódź", "Dvor\xE1k ?\xF3" "dz", false},
        {"İpek ﬁx", "Ipek fix", false},
        {"漢字", "??", false},
        {"e\xCC\x81 A\xCC\x8A q\xCC\x81", "\xE9 \xC5 q", false},  // marks typed apart
        {"Zeile\r\nzwei\tx\x01", "Zeile  zwei x?", true},
        {"a\xE2\x80\x8B" "b\xEF\xBB\xBF", "ab", true},   // zero-width space, byte-order mark
    };
    for (const auto& c : cases) {
        std::string out = "<";
        EXPECT_EQ(append_win_ansi(out, c.utf8), c.as_typed) << c.utf8;
        EXPECT_EQ(out, "<" + c.expected) << c.utf8;
    }
}

TEST(UnicodeFontText, convert_keepsLettersAsTypedAndGivesTheRestTheStandIns) {
    // A font with no CJK and without the combining acute accent (U+0301), as DejaVu Sans
    // lacks the one and other fonts the other.
    const auto has_glyph = [](char32_t cp) { return cp < 0x3000 && cp != 0x0301; };
    const struct {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"Ayşe Yıldız, Şükrü", "Ayşe Yıldız, Şükrü"},
        {"👤 Ελένη", "• Ελένη"},
        {"Łucja Čech – 2+ „x“ € ©", "Łucja Čech – 2+ „x“ € ©"},
        {"👍🏽 ❤️ ✓ 👨‍👩‍👧 🇩🇪🇫🇷!", "• • • • ••!"},
        {"Li 漢字", "Li ••"},
        {"Zoe\xCC\x88", "Zoe\xCC\x88"},             // a mark the font has, as typed
        {"e\xCC\x81 q\xCC\x81", "\xC3\xA9 q"},    // one it lacks: into its letter, or left out
        {"Zeile\r\nzwei\tx\x01", "Zeile  zwei x?"},
        {"a\xE2\x80\x8B" "b\xEF\xBB\xBF", "ab"},  // zero-width space, byte-order mark
    };
    for (const auto& c : cases) {
        std::string out = "<";
        append_for_unicode_font(out, c.utf8, has_glyph);
        EXPECT_EQ(out, std::string("<") + c.expected) << c.utf8;
    }
}

TEST(UnicodeFontText, fontWithoutTheBullet_standsInWithAQuestionMark) {
    std::string out;
    append_for_unicode_font(out, "👤 Ελένη 漢", [](char32_t cp) { return cp < 0x2000; });
    EXPECT_EQ(out, "? Ελένη ?");
}

}  // namespace
}  // namespace zensomat
