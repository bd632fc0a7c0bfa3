#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "grading/grade_distribution.hpp"

namespace zensomat {
namespace {

struct DistributionCase {
    const char* what;
    std::vector<std::string> grades;
    std::array<int, 6> counts;  // base grades 1 to 6
    int total;
    double average;
};

void PrintTo(const DistributionCase& c, std::ostream* out) { *out << c.what; }

void expect_distribution(const GradeDistribution& grades, const DistributionCase& c) {
    for (int grade = 1; grade <= 6; ++grade) {
        EXPECT_EQ(grades.count(grade), c.counts[static_cast<std::size_t>(grade - 1)]) << grade;
    }
    EXPECT_EQ(grades.total(), c.total);
    EXPECT_DOUBLE_EQ(grades.average(), c.average);
}

class AddGradeStrict : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(AddGradeStrict, countsOnlyGradesThatBeginWithOneToSix) {
    GradeDistribution grades;
    for (const std::string& grade : GetParam().grades) {
        grades.add_grade_strict(grade);
    }
    expect_distribution(grades, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddGradeStrict,
    ::testing::Values(
        DistributionCase{"sample class", {"2", "3-", "2-", "4", "1", "2-"},
                         {1, 3, 1, 1, 0, 0}, 6, 14.0 / 6.0},
        DistributionCase{"white space around and grades that do not count",
                         {" 2-", "-", "x", "0", "7", "", "\t5+ "}, {0, 1, 0, 0, 1, 0}, 2, 3.5},
        DistributionCase{"none counts", {"-", "x", "0", "7", "  "}, {0, 0, 0, 0, 0, 0}, 0, 0.0},
        DistributionCase{"no grades", {}, {0, 0, 0, 0, 0, 0}, 0, 0.0}));

class AddGrade : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(AddGrade, countsTheBaseGradeAndOtherDigitsTowardTheTotalOnly) {
    GradeDistribution grades;
    for (const std::string& grade : GetParam().grades) {
        grades.add_grade(grade);
    }
    expect_distribution(grades, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddGrade,
    ::testing::Values(
        DistributionCase{"grades the program gives", {"1", "1-", "2+", "6", "3"},
                         {2, 1, 1, 0, 0, 1}, 5, 13.0 / 5.0},
        DistributionCase{"no digit first counts as 6", {"x", "", " 2", "-"},
                         {0, 0, 0, 0, 0, 4}, 4, 6.0},
        DistributionCase{"digits outside 1 to 6", {"0", "7", "9+", "2"},
                         {0, 1, 0, 0, 0, 0}, 4, 2.0}));

TEST(GradeDistribution, clear_startsAfresh) {
    GradeDistribution grades;
    grades.add_grade("2");
    grades.add_grade("0");
    grades.clear();
    EXPECT_EQ(grades, GradeDistribution{});
    EXPECT_EQ(grades.total(), 0);
    EXPECT_EQ(grades.count(2), 0);
    EXPECT_EQ(grades.count(0), 0);
    EXPECT_EQ(grades.count(7), 0);
}

}  // namespace
}  // namespace zensomat
