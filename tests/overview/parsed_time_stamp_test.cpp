#include <gtest/gtest.h>

#include <optional>

#include "overview/parsed_time_stamp.hpp"

namespace zensomat {
namespace {

struct DateCase {
    const char* text;
    std::optional<ParsedTimeStamp> expected;  // nothing: the earliest date
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseDateSafe : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseDateSafe, parseText_givesTimeOrEarliestDate) {
    const DateCase& c = GetParam();
    EXPECT_EQ(_parse_date_safe(c.text), c.expected.value_or(ParsedTimeStamp{1, 1, 1, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseDateSafe,
    ::testing::Values(DateCase{"07.03.2025 14:05", ParsedTimeStamp{2025, 3, 7, 14, 5}},
                      DateCase{"7.3.2025 9:05", ParsedTimeStamp{2025, 3, 7, 9, 5}},
                      DateCase{" 7.03.2025 14:05", ParsedTimeStamp{2025, 3, 7, 14, 5}},
                      DateCase{"07.03.2025\t14:05", ParsedTimeStamp{2025, 3, 7, 14, 5}},
                      DateCase{"07.03.2025   \t 14:05", ParsedTimeStamp{2025, 3, 7, 14, 5}},
                      DateCase{"29.02.2024 00:00", ParsedTimeStamp{2024, 2, 29, 0, 0}},
                      DateCase{"31.12.9999 23:59", ParsedTimeStamp{9999, 12, 31, 23, 59}},
                      DateCase{"01.01.0001 00:01", ParsedTimeStamp{1, 1, 1, 0, 1}}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseDateSafe,
    ::testing::Values(DateCase{"07.03.2025 14:05 ", std::nullopt},     // trailing blank
                      DateCase{"x07.03.2025 14:05", std::nullopt},     // leading character
                      DateCase{" 07.03.2025 14:05", std::nullopt},     // blank before two digits
                      DateCase{"07.03.2025 14:05:00", std::nullopt},   // seconds
                      DateCase{"07.03.25 14:05", std::nullopt},        // two-digit year
                      DateCase{"7.3.25", std::nullopt},
                      DateCase{"07.03.2025", std::nullopt},            // no time
                      DateCase{"07.03.202514:05", std::nullopt},       // no space before it
                      DateCase{"31.02.2025 10:00", std::nullopt},
                      DateCase{"29.02.2023 10:00", std::nullopt},
                      DateCase{"29.02.1900 10:00", std::nullopt},
                      DateCase{"07.03.0000 10:00", std::nullopt},
                      DateCase{"00.03.2025 10:00", std::nullopt},
                      DateCase{"07.13.2025 10:00", std::nullopt},
                      DateCase{"07.03.2025 24:00", std::nullopt},
                      DateCase{"07.03.2025 14:60", std::nullopt},
                      DateCase{"07-03-2025 14:05", std::nullopt},
                      DateCase{"", std::nullopt}));

}  // namespace
}  // namespace zensomat
