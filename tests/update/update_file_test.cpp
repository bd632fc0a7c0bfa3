#include <gtest/gtest.h>

#include <string>

#include "update/update_file.hpp"

namespace zensomat {
namespace {

TEST(UpdateFile, parseBody_followsTheEntryRules) {
    struct Case {
        const char* name;
        std::string body;
        UpdateData expected;
    };
    const Case cases[] = {
        {"byte-order mark and CR LF",
         "\xEF\xBB\xBFversion=1.7.0\r\nnotes=Neu.\r\nurl=https://example.org/d\r\n",
         {"1.7.0", "Neu.", "https://example.org/d"}},
        {"order of lines does not matter", "url=u\nnotes=n\nversion=1.7.0",
         {"1.7.0", "n", "u"}},
        {"keys are case-sensitive", "Version=1.7.0\nVERSION=1.8.0\nNotes=x", {"", "", ""}},
        {"blanks around key and value", "  version  =  1.6.1  \n\tnotes =\tZwei  Wörter ",
         {"1.6.1", "Zwei  Wörter", ""}},
        {"Unicode spaces around the value", "version=\xC2\xA0" "1.7.0\xE3\x80\x80",
         {"1.7.0", "", ""}},
        {"later line wins", "version=1.7.0\nversion=1.8.0\n", {"1.8.0", "", ""}},
        {"first equals sign splits", "url=https://example.org/d?a=1&b=2\nnotes==x=",
         {"", "=x=", "https://example.org/d?a=1&b=2"}},
        {"empty body", "", {"", "", ""}},
        {"only white space", " \r\n\t\n ", {"", "", ""}},
        {"lines without equals sign ignored", "Neue Version!\nversion\nversion=1.7.0",
         {"1.7.0", "", ""}},
        {"empty value counts as missing", "version=\nnotes=", {"", "", ""}},
        {"no comment lines", "#version=2.0\n; notes=x", {"", "", ""}},
        {"ISO-8859-1 body", "version=1.7.0\nnotes=Gr\xFC\xDF" "e", {"1.7.0", "Grüße", ""}},
        {"ISO-8859-1 byte 85 ends a line", "version=1.7.0\x85notes=\xFC", {"1.7.0", "ü", ""}},
        {"ISO-8859-1 keeps the mark bytes", "\xEF\xBB\xBFversion=1.7.0\nnotes=\xFC",
         {"", "ü", ""}},
        {"second byte-order mark leaves the key", "\xEF\xBB\xBF\xEF\xBB\xBFversion=1.7.0",
         {"1.7.0", "", ""}},
        {"U+FEFF at a key start inside the text",
         "notes=a\n \xEF\xBB\xBF\xEF\xBB\xBFversion=1.7.0", {"1.7.0", "a", ""}},
        {"U+FEFF stays in a value", "notes=\xEF\xBB\xBFx", {"", "\xEF\xBB\xBFx", ""}},
        {"U+FEFF stays inside a key", "ver\xEF\xBB\xBFsion=1.7.0", {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_update_file(c.body), c.expected) << c.name;
    }
}

TEST(UpdateFile, everyLineBoundary_separatesEntries) {
    const char* const boundaries[] = {
        "\n", "\r\n", "\r", "\v", "\f", "\x1C", "\x1D", "\x1E",
        "\xC2\x85",      // NEL
        "\xE2\x80\xA8",  // line separator
        "\xE2\x80\xA9",  // paragraph separator
    };
    for (const char* boundary : boundaries) {
        const std::string body = std::string("version=1.7.0") + boundary + "notes=Neu." +
                                 boundary + "url=https://example.org";
        EXPECT_EQ(parse_update_file(body), (UpdateData{"1.7.0", "Neu.", "https://example.org"}))
            << ::testing::PrintToString(std::string(boundary));
    }
    // The unit separator counts as white space but does not end a line.
    EXPECT_EQ(parse_update_file("version=1.7.0\x1Fnotes=Neu."),
              (UpdateData{"1.7.0\x1Fnotes=Neu.", "", ""}));
}

}  // namespace
}  // namespace zensomat
