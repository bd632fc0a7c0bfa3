#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/errors.hpp"
#include "common/json.hpp"

namespace zensomat::json {
namespace {

std::string written(NonAscii non_ascii, std::string_view text) {
    Writer writer(non_ascii, "\n");
    writer.string(text);
    return writer.take();
}

struct EscapeCase {
    std::string text;
    std::string escaped;  // NonAscii::Escaped
    std::string raw;      // NonAscii::Raw
};

TEST(Json, everyWriterEscapesByOneRule) {
    const EscapeCase cases[] = {
        {"a/b c", R"("a/b c")", R"("a/b c")"},
        {"\"\\", R"("\"\\")", R"("\"\\")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")", R"("\u0000\u0001\u001f")"},
        {"\x7f", R"("\u007f")", "\"\x7f\""},
        {"Grüße", R"("Gr\u00fc\u00dfe")", "\"Grüße\""},
        {"€", R"("\u20ac")", "\"€\""},
        {"😀", R"("\ud83d\ude00")", "\"😀\""},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(written(NonAscii::Escaped, c.text), c.escaped) << c.raw;
        EXPECT_EQ(written(NonAscii::Raw, c.text), c.raw) << c.raw;
        for (const std::string& text : {c.escaped, c.raw}) {
            Value read;
            ASSERT_EQ(parse(text, 1, read), std::nullopt) << text;
            EXPECT_EQ(string_of(&read), c.text) << text;
        }
    }
}

TEST(Json, textThatIsNotUtf8IsNeverWritten) {
    for (const char* text : {"J\xFCrgen", "\xED\xBC\xB3", "\xC3"}) {
        for (const NonAscii non_ascii : {NonAscii::Escaped, NonAscii::Raw}) {
            try {
                written(non_ascii, text);
                ADD_FAILURE() << "written: " << text;
            } catch (const Error& error) {
                EXPECT_STREQ(error.what(), "Ein Text enthält ungültige Zeichen und kann nicht "
                                           "gespeichert werden.");
            }
        }
    }
}

TEST(Json, layoutsNestAndTakeTheLineEnd) {
    Writer writer(NonAscii::Raw, "\r\n");
    writer.begin_object(Layout::Lines);
    writer.name("n").number(-0.0);
    writer.name("lines").begin_array(Layout::Lines);
    writer.begin_object(Layout::OneLine);
    writer.name("a").begin_array(Layout::Lines);  // on its parent's line
    writer.integer(-3);
    writer.number(1e300);
    writer.end();
    writer.name("b").begin_object(Layout::OneLine);
    writer.end();
    writer.end();
    writer.boolean(true);
    writer.end();
    writer.name("empty").begin_array(Layout::Lines);
    writer.end();
    writer.name("last").null();
    writer.end();
    EXPECT_EQ(writer.take(), "{\r\n"
                             "  \"n\": -0.0,\r\n"
                             "  \"lines\": [\r\n"
                             "    {\"a\": [-3, 1e+300], \"b\": {}},\r\n"
                             "    true\r\n"
                             "  ],\r\n"
                             "  \"empty\": [],\r\n"
                             "  \"last\": null\r\n"
                             "}");
}

TEST(Json, numbersThatAreNotFiniteAreNeverWritten) {
    for (const double value : {std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()}) {
        Writer writer(NonAscii::Escaped, "\n");
        EXPECT_THROW(writer.number(value), Error) << value;
    }
}

TEST(Json, readerRefusesWithTheReason) {
    const std::string nul = "Sie enthält ein Nullzeichen";
    const std::string deep = "Sie ist tiefer verschachtelt als jede Datei von Zensomat";
    // Where the parser stopped is its own business; the reason is what counts.
    const std::string invalid = "Kein gültiges JSON (bei Byte ";
    const std::pair<std::string, std::string> cases[] = {
        {std::string("{\"a\": \"\0\"}", 10), nul},
        {R"([[["x"]]])", deep},
        {"[\"\xFC\"]", invalid},
        {R"(["\udf33"])", invalid},  // lone low surrogate
        {R"({"\udf33": 1})", invalid},
        {R"(["\ud800"])", invalid},  // lone high surrogate
        {"[NaN]", invalid},
        {"[-Infinity]", invalid},
        {"[1e999]", invalid},
        {"[1] 2", invalid},
        {"", invalid},
    };
    for (const auto& [text, reason] : cases) {
        Value read;
        const std::optional<std::string> refusal = parse(text, 2, read);
        ASSERT_TRUE(refusal.has_value()) << text;
        EXPECT_TRUE(reason == invalid ? refusal->starts_with(reason) : *refusal == reason)
            << text << ": " << *refusal;
    }
    Value read;
    EXPECT_EQ(parse(R"([["[[[x"]])", 2, read), std::nullopt);  // brackets in a string
}

TEST(Json, objectKeepsEveryMemberInFileOrderAndNumbersAsWritten) {
    Value read;
    ASSERT_EQ(parse(R"({"b": -0e-300, "a": "x", "b": 2, "c": [true, null]})", 2, read),
              std::nullopt);
    EXPECT_EQ(read.names, (std::vector<std::string>{"b", "a", "b", "c"}));
    ASSERT_EQ(read.items.size(), 4u);
    EXPECT_EQ(read.items[0].text, "-0e-300");
    EXPECT_EQ(read.items[2].text, "2");
    EXPECT_EQ(read.member("b"), &read.items[0]);
    EXPECT_EQ(read.member("d"), nullptr);
    EXPECT_EQ(read.items[3].items[0].kind, Value::Kind::True);
    EXPECT_EQ(read.items[3].items[1].kind, Value::Kind::Null);
}

TEST(Json, aRepeatedNameIsFoundWhereItFirstStandsInTheFile) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"({"a": 1, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", std::nullopt},
        {R"({"a": 1, "a": 1})", "a"},
        {R"({"pupils": [], "head": {}, "pupils": [{"name": "Anna"}]})", "pupils"},
        // The repeat inside the first "p" comes before the second "p".
        {R"({"p": [{"n": 1}, {"n": 2, "x": {"z": 0, "z": 1}}], "p": []})", "p[1].x.z"},
        {R"([[], [{"": 1, "": 2}]])", "[1][0]."},
        {R"(["a", "a"])", std::nullopt},
    };
    for (const auto& [text, repeated] : cases) {
        Value read;
        ASSERT_EQ(parse(text, 4, read), std::nullopt) << text;
        EXPECT_EQ(repeated_name(read), repeated) << text;
    }
}

TEST(Json, numbersAndIntegersAreReadByTheProgramsRules) {
    const struct {
        const char* literal;
        std::optional<double> number;
        std::optional<long long> integer;
    } cases[] = {
        {"12", 12.0, 12},
        {"-0", -0.0, 0},
        {"1.5", 1.5, std::nullopt},
        {"1e2", 100.0, std::nullopt},
        {"9223372036854775808", 9223372036854775808.0, std::nullopt},
    };
    for (const auto& c : cases) {
        Value read;
        ASSERT_EQ(parse(c.literal, 1, read), std::nullopt) << c.literal;
        EXPECT_EQ(number_of(&read), c.number) << c.literal;
        EXPECT_EQ(integer_of(&read), c.integer) << c.literal;
    }
    Value text;
    ASSERT_EQ(parse(R"("12")", 1, text), std::nullopt);
    EXPECT_EQ(number_of(&text), std::nullopt);
    EXPECT_EQ(integer_of(&text), std::nullopt);
}

}  // namespace
}  // namespace zensomat::json
