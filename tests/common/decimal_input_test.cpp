#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"

namespace zensomat {
namespace {

struct Accepted {
    const char* text;
    double value;
};

TEST(DecimalInput, acceptsTheGrammarOfTypedNumbers) {
    const Accepted cases[] = {
        {"42", 42.0},         {"42,5", 42.5},          {"42.5", 42.5},
        {" 7 ", 7.0},         {"\t3.5\n", 3.5},        {"\xC2\xA0" "5", 5.0},  // NBSP
        {"+1", 1.0},          {"-1", -1.0},            {".5", 0.5},
        {",5", 0.5},          {"5.", 5.0},             {"1e3", 1000.0},
        {"1E-2", 0.01},       {"2.5e+1", 25.0},        {"1_000", 1000.0},
        {"1_0.5_5", 10.55},   {"1e1_0", 1e10},         {"007", 7.0},
        {"1e-999", 0.0},      {"1e-310", 1e-310},
        {"1.7976931348623157e308", 1.7976931348623157e308},  // the largest double
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_decimal_input(c.text), c.value) << "for '" << c.text << "'";
    }
    EXPECT_TRUE(std::signbit(parse_decimal_input("-0")));
}

// No grade can be computed from them, so both readers refuse them like any other text.
TEST(DecimalInput, refusesValuesThatAreNotFinite) {
    const char* refused[] = {"inf",   "-Infinity", "iNF",     "+infinity",
                             "NaN",   " -nan ",    "1e999",   "-1e999",
                             "1,8e308", "1.7976931348623159e308", "1e1_000"};
    for (const char* text : refused) {
        try {
            parse_decimal_input(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "„" + std::string(text) + "“ ist keine gültige Zahl.");
        }
        const std::string literal = text;
        if (literal.find(',') == std::string::npos) {
            EXPECT_THROW(parse_float_literal(text), Error) << "for '" << text << "'";
        }
    }
}

TEST(DecimalInput, refusesEverythingElseWithAReadableDescription) {
    const char* refused[] = {"",     "   ",   "abc",  "1__0", "_1",    "1_",   "1._5",
                             "1_.5", "1e",    "e5",   ".",    "+",     "-",    "1.2.3",
                             "1,2,3", "0x10", "1 2",  "infinit", "nanx", "--1", "1e+",
                             "1e_5", "\xD9\xA1", "4 Punkte", "\xFF", "\xDC", "1\xE2\x82"};
    for (const char* text : refused) {
        EXPECT_THROW(parse_decimal_input(text), Error) << "for '" << text << "'";
    }
    try {
        parse_decimal_input("abc");
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "„abc“ ist keine gültige Zahl.");
    }
    try {
        parse_decimal_input("  ");
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Es wurde keine Zahl eingegeben.");
    }
}

TEST(DecimalInput, floatLiteralKeepsTheCommaAsAnError) {
    EXPECT_EQ(parse_float_literal(" 2.5 "), 2.5);
    EXPECT_THROW(parse_float_literal("2,5"), Error);
}

}  // namespace
}  // namespace zensomat
