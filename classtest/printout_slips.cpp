#include "classtest/printout_slips.hpp"

#include "classtest/evaluation.hpp"
#include "classtest/german_numbers.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

std::string head_line(const ClassTest& test) {
    const std::string kind = test.head.kind == TestKind::Points
                                 ? "Lernzielkontrolle"
                                 : "Diktat (" + test.head.dictation_kind + ")";
    return class_test_title(test) + " · " + kind + " · " + date_text(test.head.date);
}

std::string result_text(const ClassTest& test, const PupilEvaluation& evaluation) {
    const std::string value = short_number_text(evaluation.value);
    if (test.head.kind == TestKind::Dictation) {
        return value + " Fehler";
    }
    std::string text = value + " von " + short_number_text(test.head.max_points) + " Punkten";
    if (evaluation.percent) {
        text += " (" + reached_percent_text(*evaluation.percent) + ")";
    }
    return text;
}

std::string distribution_text(const ClassEvaluation& evaluation) {
    std::string text = "Notenspiegel:";
    for (int base = 1; base <= 6; ++base) {
        text += (base == 1 ? " " : " · ") + std::to_string(base) + ": " +
                std::to_string(evaluation.distribution.count(base));
    }
    return text + " · Durchschnitt: " + evaluation.average_text;
}

}  // namespace

ResultSlips result_slips(const ClassTest& test, bool with_distribution) {
    const ClassEvaluation evaluation = evaluate(test);
    ResultSlips printed;
    const std::string head = head_line(test);
    for (std::size_t index = 0; index < test.pupils.size(); ++index) {
        const PupilEvaluation& graded = evaluation.pupils[index];
        if (graded.state != ResultState::Graded) {
            continue;
        }
        const Pupil& pupil = test.pupils[index];
        const std::string_view name = strip_spaces(pupil.name);
        printed.slips.push_back({name.empty() ? "–" : std::string(name), head,
                                 result_text(test, graded), graded.description,
                                 std::string(strip_spaces(pupil.remark))});
    }
    if (with_distribution) {
        printed.distribution = distribution_text(evaluation);
    }
    return printed;
}

}  // namespace zensomat
