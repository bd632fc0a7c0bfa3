#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "grading/dictation.hpp"
#include "grading/points.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

// Grading a result and recording it are two calls, because the views show and count the
// grade before its row is appended, and keep showing it when the append fails. Everything
// that grades one result and logs it goes through here (the points view, the dictation view
// and the class test's transfer), so that they cannot disagree on a grade or on a row.

// What the teacher typed, the numbers already read from their fields.
struct PointsInputs {
    std::string_view name;
    std::string_view subject;
    double max_points = 0.0;
    double points = 0.0;
};

struct DictationInputs {
    std::string_view name;
    std::string_view topic;
    std::string_view kind;
    double errors = 0.0;
};

// A graded result with the texts its row gets: the name and the subject or topic without
// surrounding white space, "-" when nothing is left of them.
struct GradedPoints {
    std::string name;
    std::string subject;
    double points = 0.0;
    std::string grade;        // "2+"
    std::string description;  // "gut (2+)"
};

struct GradedDictation {
    std::string name;
    std::string topic;
    std::string kind;  // as chosen, not trimmed
    double errors = 0.0;
    std::string grade;
    std::string description;
};

// Throws Error when no grade can be given: a maximum of 0, a number that is not finite.
GradedPoints grade_points(const PointsInputs& inputs, const PercentageKey& key);
// Throws Error for a negative error count.
GradedDictation grade_dictation(const DictationInputs& inputs, const ErrorLimits& limits);

// Appends the result's row to its log as append_points_row and append_dictation_row do,
// with their torn row and their failures.
std::optional<TornRow> record(const Settings& settings, const GradedPoints& graded);
std::optional<TornRow> record(const Settings& settings, const GradedDictation& graded);
// Appends the rows of several results in one write, as append_points_rows and
// append_dictation_rows do: all of them or, on a failure, none.
std::optional<TornRow> record(const Settings& settings, std::span<const GradedPoints> graded);
std::optional<TornRow> record(const Settings& settings, std::span<const GradedDictation> graded);

}  // namespace zensomat
