#include <gtest/gtest.h>

#include "common/printed_repr.hpp"

namespace zensomat {
namespace {

TEST(PrintedRepr, quotesAndEscapesLikeALogReaderNeeds) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.6.1", "'1.6.1'"},
        {"", "''"},
        {"\xEF\xBB\xBF" "1.7.0", "'\\ufeff1.7.0'"},
        {"it's", "\"it's\""},
        {"both ' and \"", "'both \\' and \"'"},
        {"back\\slash", "'back\\\\slash'"},
        {"a\tb\nc\rd", "'a\\tb\\nc\\rd'"},
        {"\x01\x7f", "'\\x01\\x7f'"},
        {"nbsp\xC2\xA0", "'nbsp\\xa0'"},
        {"zw\xE2\x80\x8B", "'zw\\u200b'"},           // format character
        {"ls\xE2\x80\xA8", "'ls\\u2028'"},           // line separator
        {"pu\xF3\xB0\x80\x80", "'pu\\U000f0000'"},   // private use
        {"Grüße 😀", "'Grüße 😀'"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(printed_repr(text), expected);
    }
}

TEST(PrintedRepr, failureShowsKindAndDetails) {
    EXPECT_EQ(printed_failure("HttpError", "HTTP-Status 404"), "HttpError('HTTP-Status 404')");
}

}  // namespace
}  // namespace zensomat
