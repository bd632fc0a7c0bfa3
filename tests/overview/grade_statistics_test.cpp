/*
 * Pins how grades become statistics and how their average is printed. The parameterised cases wrap
 * each grade string in an otherwise constant row, hand the rows to _calc_stats and compare the
 * whole Statistik: count, average and tally per grade. A separate test feeds average_text with an
 * average and its count, without going through any rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "overview/grade_statistics.hpp"
#include "overview/overview_report.hpp"

namespace zensomat {
namespace {

struct StatsCase {
    const char* what;
    std::vector<std::string> grades;
    Statistik expected;
};

// googletest finds this overload by argument-dependent lookup and names the failing case by its
// label; without it the parameter would be printed as raw bytes.
void PrintTo(const StatsCase& c, std::ostream* out) { *out << c.what; }

class CalcStats : public ::testing::TestWithParam<StatsCase> {};

TEST_P(CalcStats, calcStats_countsOnlyGradesThatBeginWithOneToSix) {
    std::vector<UnifiedRow> rows;
    for (const std::string& grade : GetParam().grades) {
        rows.push_back({"07.03.2025 14:05", "Anna", "-", "Diktat", "1.0", grade, ""});
    }
    EXPECT_EQ(_calc_stats(rows), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalcStats,
    ::testing::Values(
        StatsCase{"sample class",
                  {"2", "3-", "2-", "4", "1", "2-"},
                  {6, 14.0 / 6.0, {{1, 1}, {2, 3}, {3, 1}, {4, 1}, {5, 0}, {6, 0}}}},
        StatsCase{"white space around and grades that do not count",
                  {" 2-", "-", "x", "0", "7", "", "\t5+ "},
                  {2, 3.5, {{1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 0}}}},
        StatsCase{"none counts",
                  {"-", "x", "0", "7", "  "},
                  {0, 0.0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}}},
        StatsCase{"no rows", {}, {0, 0.0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}}}));

TEST(AverageText, average_roundsTheExactValueWithTiesToEven) {
    const struct {
        double avg;
        std::size_t count;
        const char* expected;
    } cases[] = {
        {14.0 / 6.0, 6, "2.33"}, {2.5, 2, "2.50"}, {3.0, 1, "3.00"}, {17.0 / 8.0, 8, "2.12"},
        {19.0 / 8.0, 8, "2.38"}, {1.005, 1, "1.00"},  // 1.005 is stored a little below
        {0.0, 0, "–"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(average_text(c.avg, c.count), c.expected) << c.avg;
    }
}

}  // namespace
}  // namespace zensomat
