#include "storage/result_recording.hpp"

#include <vector>

#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "grading/grade_notation.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

namespace {

std::string stripped_or_dash(std::string_view text) {
    const std::string_view stripped = strip_spaces(text);
    return stripped.empty() ? std::string("-") : std::string(stripped);
}

}  // namespace

GradedPoints grade_points(const PointsInputs& inputs, const PercentageKey& key) {
    std::string grade = PointsGrader(inputs.max_points, key).grade(inputs.points);
    std::string description = grade_description(grade);
    return {stripped_or_dash(inputs.name), stripped_or_dash(inputs.subject), inputs.points,
            std::move(grade), std::move(description)};
}

GradedDictation grade_dictation(const DictationInputs& inputs, const ErrorLimits& limits) {
    if (inputs.errors < 0) {
        throw Error("Fehlerzahl darf nicht negativ sein.");
    }
    std::string grade = grade_for_errors(inputs.errors, limits);
    std::string description = grade_description(grade);
    return {stripped_or_dash(inputs.name), stripped_or_dash(inputs.topic),
            std::string(inputs.kind), inputs.errors, std::move(grade), std::move(description)};
}

std::optional<TornRow> record(const Settings& settings, const GradedPoints& graded) {
    return append_points_row(settings, {graded.name, graded.subject, graded.points, graded.grade,
                                        graded.description});
}

std::optional<TornRow> record(const Settings& settings, const GradedDictation& graded) {
    return append_dictation_row(settings, {graded.name, graded.topic, graded.kind, graded.errors,
                                           graded.grade, graded.description});
}

std::optional<TornRow> record(const Settings& settings, std::span<const GradedPoints> graded) {
    std::vector<PointsResult> results;
    results.reserve(graded.size());
    for (const GradedPoints& each : graded) {
        results.push_back({each.name, each.subject, each.points, each.grade, each.description});
    }
    return append_points_rows(settings, results);
}

std::optional<TornRow> record(const Settings& settings,
                              std::span<const GradedDictation> graded) {
    std::vector<DictationResult> results;
    results.reserve(graded.size());
    for (const GradedDictation& each : graded) {
        results.push_back({each.name, each.topic, each.kind, each.errors, each.grade,
                           each.description});
    }
    return append_dictation_rows(settings, results);
}

}  // namespace zensomat
