#include "classtest/evaluation.hpp"

#include <algorithm>
#include <cmath>

#include "classtest/german_numbers.hpp"
#include "classtest/key_presets.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {

namespace {

// Dictations count whole and half errors.
constexpr double ERROR_STEP = 0.5;

// Typed numbers such as "12,5" reach the double exactly or within a rounding step; anything
// further off was meant as another number.
bool is_multiple_of(double value, double step) {
    const double steps = value / step;
    return std::fabs(steps - std::nearbyint(steps)) <= 1e-9;
}

std::optional<std::size_t> rank_of(std::string_view grade) {
    const auto found = std::find(GRADES.begin(), GRADES.end(), grade);
    if (found == GRADES.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - GRADES.begin());
}

bool is_better(std::string_view candidate, std::string_view grade) {
    const auto a = rank_of(candidate);
    const auto b = rank_of(grade);
    return a && b && *a < *b;
}

PupilEvaluation invalid(std::string problem) {
    PupilEvaluation evaluation;
    evaluation.state = ResultState::Invalid;
    evaluation.problem = std::move(problem);
    return evaluation;
}

PupilEvaluation graded(double value, std::string grade) {
    PupilEvaluation evaluation;
    evaluation.state = ResultState::Graded;
    evaluation.value = value;
    evaluation.description = grade_description(grade);
    evaluation.grade = std::move(grade);
    return evaluation;
}

// Grades one kind of test; built once per evaluation, so that the key is copied once.
class Grader {
public:
    explicit Grader(const ClassTest& test)
        : head_(test.head),
          limits_(test.key.limits),
          points_(test.head.max_points, test.key.percentages),
          problem_(grading_problem(test)) {}

    PupilEvaluation evaluate(const Pupil& pupil) const {
        PupilEvaluation evaluation;
        const std::string_view typed = strip_spaces(pupil.result);
        if (pupil.absent) {
            evaluation.state = ResultState::Absent;
            return evaluation;
        }
        if (typed.empty()) {
            return evaluation;
        }
        if (problem_) {
            return invalid(*problem_);
        }
        double value = 0.0;
        try {
            value = parse_decimal_input(typed);
        } catch (const Error& error) {
            return invalid(error.what());
        }
        return head_.kind == TestKind::Points ? points(typed, value) : errors(typed, value);
    }

private:
    PupilEvaluation points(std::string_view typed, double value) const {
        const double step = head_.point_step;
        if (value < 0.0) {
            return invalid("Die Punktzahl darf nicht negativ sein.");
        }
        if (value > head_.max_points) {
            return invalid("Mehr als die Maximalpunktzahl (" +
                           short_number_text(head_.max_points) + ").");
        }
        if (!is_multiple_of(value, step)) {
            return invalid(step == 1.0 ? quoted_text(typed) + " ist keine ganze Punktzahl."
                                       : quoted_text(typed) + " ist kein Vielfaches von " +
                                             short_number_text(step) + " Punkten.");
        }
        PupilEvaluation evaluation = graded(value, points_.grade(value));
        evaluation.percent = value / head_.max_points * 100.0;
        if (value + step <= head_.max_points) {
            const std::string better = points_.grade(value + step);
            if (is_better(better, evaluation.grade)) {
                evaluation.near_miss = "knapp unter " + better;
            }
        }
        return evaluation;
    }

    PupilEvaluation errors(std::string_view typed, double value) const {
        if (value < 0.0) {
            return invalid("Die Fehlerzahl darf nicht negativ sein.");
        }
        if (!is_multiple_of(value, ERROR_STEP)) {
            return invalid(quoted_text(typed) + " ist kein Vielfaches von " +
                           short_number_text(ERROR_STEP) + " Fehlern.");
        }
        PupilEvaluation evaluation = graded(value, grade_for_errors(value, limits_));
        if (value - ERROR_STEP >= 0.0) {
            const std::string better = grade_for_errors(value - ERROR_STEP, limits_);
            if (is_better(better, evaluation.grade)) {
                evaluation.near_miss = "knapp unter " + better;
            }
        }
        return evaluation;
    }

    const TestHead& head_;
    const ErrorLimits& limits_;
    PointsGrader points_;
    std::optional<std::string> problem_;
};

}  // namespace

std::optional<std::string> grading_problem(const ClassTest& test) {
    const TestHead& head = test.head;
    if (head.kind == TestKind::Points) {
        if (!std::isfinite(head.max_points) || head.max_points <= 0.0) {
            return "Die Maximalpunktzahl muss eine positive Zahl sein.";
        }
        if (std::find(POINT_STEPS.begin(), POINT_STEPS.end(), head.point_step) ==
            POINT_STEPS.end()) {
            return "Der Punkteschritt muss 1, 0,5 oder 0,25 sein.";
        }
    }
    return key_problem(test.key, head.kind);
}

ClassEvaluation evaluate(const ClassTest& test) {
    ClassEvaluation result;
    result.pupils.reserve(test.pupils.size());
    const Grader grader(test);
    for (const Pupil& pupil : test.pupils) {
        PupilEvaluation evaluation = grader.evaluate(pupil);
        switch (evaluation.state) {
            case ResultState::NotEntered: ++result.not_entered; break;
            case ResultState::Invalid: ++result.invalid; break;
            case ResultState::Absent: ++result.absent; break;
            case ResultState::Graded: {
                ++result.graded;
                result.distribution.add_grade(evaluation.grade);
                const int base = base_grade(evaluation.grade);
                if (base == 5 || base == 6) {
                    ++result.weak;
                }
                break;
            }
        }
        result.pupils.push_back(std::move(evaluation));
    }
    int counted = 0;
    for (int base = 1; base <= 6; ++base) {
        counted += result.distribution.count(base);
    }
    result.average_text =
        counted > 0 ? decimal_comma_text(result.distribution.average(), 2) : "–";
    result.weak_share_text =
        result.graded > 0
            ? percent_text(static_cast<double>(result.weak) / result.graded * 100.0)
            : "–";
    result.rule_line = rule_line(test.rule, result.weak, result.graded);
    result.rule_reached = reached_threshold(test.rule, result.weak, result.graded).has_value();
    return result;
}

}  // namespace zensomat
