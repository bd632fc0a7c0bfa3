#include <gtest/gtest.h>

#include <string>

#include "overview/win_ansi.hpp"

namespace zensomat {
namespace {

TEST(WinAnsi, convert_keepsWhatTheFontShowsAndReplacesTheRestVisibly) {
    const struct {
        const char* utf8;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"Anna 2+ (gut)", "Anna 2+ (gut)"},
        {"Gesamtübersicht Ömer ß", "Gesamt\xFC" "bersicht \xD6mer \xDF"},
        {"– … • € „x“", "\x96 \x85 \x95 \x80 \x84x\x93"},
        {"📘 Zensomat", "\x95 Zensomat"},
        {"👤📈", "\x95\x95"},
        {"👍🏽 ❤️ ✓", "\x95 \x95 \x95"},         // skin tone and variation selector dropped
        {"👨‍👩‍👧!", "\x95!"},                // one joined symbol, one stand-in
        {"🇩🇪🇫🇷", "\x95\x95"},                 // two flags
        {"Dvořák Łódź", "Dvor\xE1k ?\xF3" "dz"},
        {"İpek ﬁx", "Ipek fix"},
        {"漢字", "??"},
        {"e\xCC\x81 A\xCC\x8A q\xCC\x81", "\xE9 \xC5 q"},  // marks typed apart
        {"Zeile\r\nzwei\tx\x01", "Zeile  zwei x?"},
        {"a\xE2\x80\x8B" "b\xEF\xBB\xBF", "ab"},   // zero-width space, byte-order mark
    };
    for (const auto& c : cases) {
        std::string out = "<";
        append_win_ansi(out, c.utf8);
        EXPECT_EQ(out, "<" + c.expected) << c.utf8;
    }
}

}  // namespace
}  // namespace zensomat
