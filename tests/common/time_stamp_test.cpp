#include <gtest/gtest.h>

#include <optional>

#include "common/time_stamp.hpp"

namespace zensomat {
namespace {

struct DateCase {
    const char* text;
    std::optional<TimeStamp> expected;  // nothing: the earliest date
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class ParseTimeStamp : public ::testing::TestWithParam<DateCase> {};

TEST_P(ParseTimeStamp, parseText_givesTimeOrEarliestDate) {
    const DateCase& c = GetParam();
    EXPECT_EQ(parse_time_stamp(c.text), c.expected.value_or(TimeStamp{1, 1, 1, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, ParseTimeStamp,
    ::testing::Values(DateCase{"07.03.2025 14:05", TimeStamp{2025, 3, 7, 14, 5, 0}},
                      DateCase{"7.3.2025 9:05", TimeStamp{2025, 3, 7, 9, 5, 0}},
                      DateCase{" 7.03.2025 14:05", TimeStamp{2025, 3, 7, 14, 5, 0}},
                      DateCase{"07.03.2025\t14:05", TimeStamp{2025, 3, 7, 14, 5, 0}},
                      DateCase{"07.03.2025   \t 14:05", TimeStamp{2025, 3, 7, 14, 5, 0}},
                      DateCase{"29.02.2024 00:00", TimeStamp{2024, 2, 29, 0, 0, 0}},
                      DateCase{"31.12.9999 23:59", TimeStamp{9999, 12, 31, 23, 59, 0}},
                      DateCase{"01.01.0001 00:01", TimeStamp{1, 1, 1, 0, 1, 0}}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ParseTimeStamp,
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

TEST(TimeStampText, textsOfTheLogsAndOfTheUpdateLog_arePaddedWithZeros) {
    const struct {
        TimeStamp time;
        const char* result_log;
        const char* update_log;
    } cases[] = {
        {{2025, 3, 7, 4, 5, 3}, "07.03.2025 04:05", "2025-03-07 04:05:03"},
        {{2025, 12, 31, 23, 59, 59}, "31.12.2025 23:59", "2025-12-31 23:59:59"},
        {{}, "01.01.0001 00:00", "0001-01-01 00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(time_stamp_text(c.time), c.result_log);
        EXPECT_EQ(log_time_text(c.time), c.update_log);
    }
}

TEST(TimeStampOrder, earliestDate_ordersBeforeEveryRealStamp) {
    EXPECT_LT(TimeStamp{}, (TimeStamp{1, 1, 1, 0, 0, 1}));
    EXPECT_LT((TimeStamp{2025, 3, 7, 14, 5, 59}), (TimeStamp{2025, 3, 7, 14, 6, 0}));
    EXPECT_LT((TimeStamp{2024, 12, 31, 23, 59, 59}), (TimeStamp{2025, 1, 1, 0, 0, 0}));
}

}  // namespace
}  // namespace zensomat
