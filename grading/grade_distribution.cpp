#include "grading/grade_distribution.hpp"

#include "common/unicode.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {

void GradeDistribution::add_base_grade(int base_grade) {
    if (base_grade >= 1 && base_grade <= 6) {
        ++counts_[static_cast<std::size_t>(base_grade - 1)];
    }
    ++total_;
}

void GradeDistribution::add_grade(std::string_view grade) { add_base_grade(base_grade(grade)); }

void GradeDistribution::add_grade_strict(std::string_view grade) {
    const std::string_view text = strip_spaces(grade);
    if (!text.empty() && text.front() >= '1' && text.front() <= '6') {
        add_base_grade(text.front() - '0');
    }
}

int GradeDistribution::count(int base_grade) const {
    if (base_grade < 1 || base_grade > 6) {
        return 0;
    }
    return counts_[static_cast<std::size_t>(base_grade - 1)];
}

double GradeDistribution::average() const {
    long long sum = 0;
    long long counted = 0;
    for (int grade = 1; grade <= 6; ++grade) {
        sum += static_cast<long long>(grade) * count(grade);
        counted += count(grade);
    }
    return counted > 0 ? static_cast<double>(sum) / static_cast<double>(counted) : 0.0;
}

void GradeDistribution::clear() { *this = GradeDistribution{}; }

}  // namespace zensomat
