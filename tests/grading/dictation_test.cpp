#include <gtest/gtest.h>

#include <limits>

#include "grading/dictation.hpp"

namespace zensomat {
namespace {

TEST(Dictation, gradesTheWorkedExamples) {
    const std::pair<double, const char*> cases[] = {
        {0, "1"},     {0.25, "1-"}, {0.5, "1-"},  {0.6, "2+"},   {1, "2+"},   {1.5, "2"},
        {2, "2"},     {2.5, "2-"},  {3, "3+"},    {3.5, "3"},    {5.5, "3"},  {6, "3-"},
        {6.5, "3-"},  {7, "4+"},    {7.5, "4"},   {9.5, "4"},    {10, "4-"},  {10.5, "4-"},
        {11, "5+"},   {11.5, "5+"}, {12, "5"},    {14.5, "5"},   {15, "5-"},  {15.5, "5-"},
        {16, "6"},    {16.5, "6"},  {100, "6"},   {-1, "1"},
    };
    for (const auto& [errors, grade] : cases) {
        EXPECT_EQ(grade_for_errors(errors, default_error_limits()), grade) << errors;
    }
}

TEST(Dictation, ordersByLimitAndKeepsTheMapOrderOnTies) {
    const ErrorLimits reversed = {{"6", 16.0}, {"3", 5.0}, {"1", 0.0}};
    EXPECT_EQ(grade_for_errors(0, reversed), "1");
    EXPECT_EQ(grade_for_errors(4, reversed), "3");
    EXPECT_EQ(grade_for_errors(17, reversed), "6");

    const ErrorLimits tie = {{"1", 0.0}, {"2+", 1.0}, {"2", 1.0}, {"3", 3.0}};
    EXPECT_EQ(grade_for_errors(1, tie), "2+");
    EXPECT_EQ(grade_for_errors(0.7, tie), "2+");
}

TEST(Dictation, fallsBackToSixWithoutAFittingLimit) {
    EXPECT_EQ(grade_for_errors(0, {}), "6");
    const ErrorLimits without_six = {{"1", 0.0}, {"2", 2.0}};
    EXPECT_EQ(grade_for_errors(5, without_six), "6");
    const ErrorLimits with_nan = {{"1", std::numeric_limits<double>::quiet_NaN()}, {"2", 2.0}};
    EXPECT_EQ(grade_for_errors(0, with_nan), "2");
}

}  // namespace
}  // namespace zensomat
