#include <gtest/gtest.h>

#include "grading/grade_notation.hpp"

namespace zensomat {
namespace {

TEST(GradeNotation, describesEveryGradeAndOddTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "sehr gut (1)"},          {"1-", "sehr gut (1-)"},
        {"2+", "gut (2+)"},             {"2", "gut (2)"},
        {"2-", "gut (2-)"},             {"3+", "befriedigend (3+)"},
        {"3", "befriedigend (3)"},      {"3-", "befriedigend (3-)"},
        {"4+", "ausreichend (4+)"},     {"4", "ausreichend (4)"},
        {"4-", "ausreichend (4-)"},     {"5+", "mangelhaft (5+)"},
        {"5", "mangelhaft (5)"},        {"5-", "mangelhaft (5-)"},
        {"6", "ungenügend (6)"},        {"0", " (0)"},
        {"7", " (7)"},                  {"x", "ungenügend (x)"},
        {"", "ungenügend ()"},          {" 2", "ungenügend ( 2)"},
    };
    for (const auto& [grade, text] : cases) {
        EXPECT_EQ(grade_description(grade), text) << grade;
    }
}

TEST(GradeNotation, baseGradeLooksOnlyAtTheFirstCharacter) {
    EXPECT_EQ(base_grade("2+"), 2);
    EXPECT_EQ(base_grade("5-"), 5);
    EXPECT_EQ(base_grade("10"), 1);
    EXPECT_EQ(base_grade(""), 6);
    EXPECT_EQ(base_grade("x"), 6);
    EXPECT_EQ(base_grade(" 2"), 6);
    EXPECT_EQ(base_grade("9"), 9);
}

}  // namespace
}  // namespace zensomat
