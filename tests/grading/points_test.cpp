#include <gtest/gtest.h>

#include <limits>

#include "common/errors.hpp"
#include "grading/points.hpp"

namespace zensomat {
namespace {

struct PointsCase {
    double max;
    double points;
    const char* grade;
};

TEST(Points, gradesTheWorkedExamples) {
    const PointsCase cases[] = {
        {50, 50, "1"},       {50, 49.25, "1"},    {50, 49.2, "1-"},   {50, 49, "1-"},
        {50, 48.5, "2+"},    {50, 46.75, "2+"},   {50, 46.5, "2"},    {50, 42.25, "2"},
        {50, 42, "2-"},      {50, 40, "2-"},      {50, 39.5, "3+"},   {50, 38.125, "3+"},
        {50, 38, "3"},       {50, 34.375, "3"},   {50, 34, "3-"},     {50, 32.5, "3-"},
        {50, 32, "4+"},      {50, 30.375, "4+"},  {50, 30.25, "4"},   {50, 26.125, "4"},
        {50, 26, "4-"},      {50, 24, "4-"},      {50, 23.5, "5+"},   {50, 20.625, "5+"},
        {50, 20.5, "5"},     {50, 13.875, "5"},   {50, 13.5, "5-"},   {50, 10.5, "5-"},
        {50, 10, "6"},       {50, 0, "6"},        {50, 60, "1"},      {50, -5, "6"},
        {20, 19.7, "1"},     {20, 19.6, "1-"},    {20, 17, "2"},
        {-50, 20, "6"},      {-50, -20, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointsGrader(c.max, default_percentage_key()).grade(c.points), c.grade)
            << c.points << " of " << c.max;
    }
}

TEST(Points, maximumOfZeroIsADivisionByZero) {
    for (const double max : {0.0, -0.0}) {
        try {
            PointsGrader(max, default_percentage_key()).grade(0);
            FAIL() << "no failure";
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find("Division durch null"), std::string::npos);
        }
    }
}

TEST(Points, valuesThatAreNoFiniteNumbersFail) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(PointsGrader(50, default_percentage_key()).grade(nan), Error);
    EXPECT_THROW(PointsGrader(50, default_percentage_key()).grade(inf), Error);
    EXPECT_THROW(PointsGrader(inf, default_percentage_key()).grade(10), Error);
    EXPECT_THROW(PointsGrader(nan, default_percentage_key()).grade(10), Error);
}

TEST(Points, unusualKeysFollowTheBandRule) {
    PercentageKey full = default_percentage_key();
    full[1] = 100.0;  // grade 1 has a band of width 0
    EXPECT_EQ(PointsGrader(50, full).grade(50), "1-");

    PercentageKey above = default_percentage_key();
    above[1] = 120.0;  // neither 1 nor 1-; grade 2 reaches up to 120
    EXPECT_EQ(PointsGrader(50, above).grade(50), "2");
    EXPECT_EQ(PointsGrader(50, above).grade(60), "2");

    PercentageKey no_six = default_percentage_key();
    no_six[5] = -10.0;
    EXPECT_EQ(PointsGrader(50, no_six).grade(-100), "5-");
}

TEST(Points, changedKey_gradesByTheNewKey) {
    PointsGrader grader(50, default_percentage_key());
    EXPECT_EQ(grader.grade(40), "2-");
    grader.set_key({{1, 95.0}, {2, 85.0}, {3, 75.0}, {4, 50.0}, {5, 20.0}, {6, 0.0}});
    EXPECT_EQ(grader.grade(40), "3");
}

TEST(Points, falling) {
    EXPECT_TRUE(is_strictly_falling(default_percentage_key()));
    PercentageKey equal = default_percentage_key();
    equal[3] = 80.0;
    EXPECT_FALSE(is_strictly_falling(equal));
    PercentageKey missing = default_percentage_key();
    missing.erase(6);
    EXPECT_FALSE(is_strictly_falling(missing));
    PercentageKey nan_value = default_percentage_key();
    nan_value[4] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(is_strictly_falling(nan_value));
    PercentageKey infinite_top = default_percentage_key();
    infinite_top[1] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(is_strictly_falling(infinite_top));
    PercentageKey infinite_bottom = default_percentage_key();
    infinite_bottom[6] = -std::numeric_limits<double>::infinity();
    EXPECT_FALSE(is_strictly_falling(infinite_bottom));
}

}  // namespace
}  // namespace zensomat
