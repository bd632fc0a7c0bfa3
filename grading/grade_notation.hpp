#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zensomat {

// The fifteen grades from best to worst.
inline constexpr std::array<std::string_view, 15> GRADES = {
    "1", "1-", "2+", "2", "2-", "3+", "3", "3-", "4+", "4", "4-", "5+", "5", "5-", "6"};

// The value of the first character when it is a digit, otherwise 6: "2+" gives 2,
// "10" gives 1, "" and " 2" give 6.
int base_grade(std::string_view grade);

// "sehr gut" … "ungenügend" for 1 … 6; empty for any other base grade.
std::string_view base_grade_description(int base_grade);

// "gut (2+)": the description of the base grade, a blank and the grade in parentheses.
std::string grade_description(std::string_view grade);

}  // namespace zensomat
