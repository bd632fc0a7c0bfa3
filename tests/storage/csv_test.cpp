#include <gtest/gtest.h>

#include "storage/csv.hpp"

namespace zensomat {
namespace {

using Records = std::vector<std::vector<std::string>>;

Records parse(std::string_view text) {
    Records records;
    for_each_csv_record(text, [&](std::vector<std::string>& r) { records.push_back(r); });
    return records;
}

TEST(Csv, quotesOnlyWhenNeeded) {
    std::string out;
    append_csv_row(out, {"a", "", " b ", "x;y", "sag \"hi\"", "zwei\nZeilen", "cr\r"});
    EXPECT_EQ(out, "a;; b ;\"x;y\";\"sag \"\"hi\"\"\";\"zwei\nZeilen\";\"cr\r\"\r\n");
    EXPECT_EQ(parse(out), (Records{{"a", "", " b ", "x;y", "sag \"hi\"", "zwei\nZeilen", "cr\r"}}));
}

TEST(Csv, splitsRecordsAtEveryLineEnd) {
    EXPECT_EQ(parse("a;b\r\nc\nd\re"), (Records{{"a", "b"}, {"c"}, {"d"}, {"e"}}));
    EXPECT_EQ(parse("a\r\n\r\n\nb;"), (Records{{"a"}, {}, {}, {"b", ""}}));
    EXPECT_EQ(parse(""), Records{});
    EXPECT_EQ(parse(";\r\n"), (Records{{"", ""}}));
}

TEST(Csv, readsMalformedQuotingLeniently) {
    EXPECT_EQ(parse("a\"b;c\r\n"), (Records{{"a\"b", "c"}}));         // quote in a bare field
    EXPECT_EQ(parse("\"ab\"c;d\r\n"), (Records{{"abc", "d"}}));       // text after the quote
    EXPECT_EQ(parse("x;\"open\r\nstill"), (Records{{"x", "open\r\nstill"}}));  // never closed
    EXPECT_EQ(parse("\"\"\r\n"), (Records{{""}}));
}

}  // namespace
}  // namespace zensomat
