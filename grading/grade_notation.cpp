#include "grading/grade_notation.hpp"

namespace zensomat {

int base_grade(std::string_view grade) {
    if (!grade.empty() && grade.front() >= '0' && grade.front() <= '9') {
        return grade.front() - '0';
    }
    return 6;
}

std::string_view base_grade_description(int base_grade) {
    switch (base_grade) {
        case 1: return "sehr gut";
        case 2: return "gut";
        case 3: return "befriedigend";
        case 4: return "ausreichend";
        case 5: return "mangelhaft";
        case 6: return "ungenügend";
        default: return "";
    }
}

std::string grade_description(std::string_view grade) {
    std::string text(base_grade_description(base_grade(grade)));
    text += " (";
    text += grade;
    text += ')';
    return text;
}

}  // namespace zensomat
