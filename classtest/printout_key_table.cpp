#include "classtest/printout_key_table.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "classtest/evaluation.hpp"
#include "classtest/german_numbers.hpp"
#include "common/errors.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {

namespace {

// A key table of more lines' worth of results than any test has points says nothing a
// teacher could pin to the board, and would grade for a long time.
constexpr double MAX_RESULTS = 1'000'000;

constexpr double ERROR_STEP = 0.5;

struct Range {
    double lowest = 0.0;
    double highest = 0.0;
};

std::size_t rank_of(std::string_view grade) {
    const auto found = std::find(GRADES.begin(), GRADES.end(), grade);
    return static_cast<std::size_t>(found - GRADES.begin());
}

// Grades `count` results value(0) … value(count - 1) and keeps each grade's lowest and
// highest one.
template <typename Value, typename Grade>
std::vector<std::optional<Range>> ranges_of(double count, Value value, Grade grade) {
    if (!(count <= MAX_RESULTS)) {
        throw Error("Für diesen Notenschlüssel gibt es zu viele mögliche Ergebnisse.");
    }
    std::vector<std::optional<Range>> ranges(GRADES.size());
    const auto total = static_cast<long>(count);
    for (long index = 0; index < total; ++index) {
        const double result = value(index);
        const std::size_t rank = rank_of(grade(result));
        if (rank >= ranges.size()) {
            continue;  // no grade of the fifteen; the grading code never gives one
        }
        std::optional<Range>& range = ranges[rank];
        if (!range) {
            range = Range{result, result};
        } else {
            range->lowest = std::min(range->lowest, result);
            range->highest = std::max(range->highest, result);
        }
    }
    return ranges;
}

std::string span_text(double lowest, double highest, const std::string& unit = "") {
    if (lowest == highest) {
        return short_number_text(lowest) + unit;
    }
    return short_number_text(lowest) + " – " + short_number_text(highest) + unit;
}

// Cut like the share on a pupil's slip, so that the two always agree.
std::string percent_span_text(double lowest, double highest) {
    if (lowest == highest) {
        return reached_percent_text(lowest);
    }
    return decimal_comma_text(cut_to_tenths(lowest), 1) + " – " + reached_percent_text(highest);
}

}  // namespace

KeyTable key_table(const ClassTest& test) {
    if (const auto problem = grading_problem(test)) {
        throw Error(*problem);
    }
    const TestHead& head = test.head;
    KeyTable table;
    table.head = printout_head(test);
    std::vector<std::optional<Range>> ranges;
    std::optional<std::size_t> open_ended;  // dictations: the grade of every higher count
    if (head.kind == TestKind::Points) {
        table.columns = {"Note", "Beschreibung", "Punkte", "Prozent"};
        const PointsGrader grader(head.max_points, test.key.percentages);
        // The same tolerance as the check of a typed result: a maximum a rounding step
        // above a multiple still allows that multiple.
        const double steps = std::floor(head.max_points / head.point_step + 1e-9);
        ranges = ranges_of(
            steps + 1, [&](long index) { return static_cast<double>(index) * head.point_step; },
            [&](double points) { return grader.grade(points); });
    } else {
        table.columns = {"Note", "Beschreibung", "Fehler"};
        double highest_limit = 0.0;
        for (const ErrorLimit& limit : test.key.limits) {
            highest_limit = std::max(highest_limit, limit.max_errors);
        }
        // Limits are read as typed, so one may lie between two half errors.
        const double last = std::floor(highest_limit / ERROR_STEP) * ERROR_STEP + ERROR_STEP;
        ranges = ranges_of(
            last / ERROR_STEP + 1,
            [](long index) { return static_cast<double>(index) * ERROR_STEP; },
            [&](double errors) { return grade_for_errors(errors, test.key.limits); });
        open_ended = rank_of(grade_for_errors(last, test.key.limits));
    }
    for (std::size_t rank = 0; rank < GRADES.size(); ++rank) {
        KeyTableLine line;
        line.grade = std::string(GRADES[rank]);
        line.description = std::string(base_grade_description(base_grade(line.grade)));
        const std::optional<Range>& range = ranges[rank];
        if (!range) {
            line.range = "–";
            line.percent_range = head.kind == TestKind::Points ? "–" : "";
        } else if (head.kind == TestKind::Points) {
            line.range = span_text(range->lowest, range->highest);
            line.percent_range = percent_span_text(range->lowest / head.max_points * 100.0,
                                                   range->highest / head.max_points * 100.0);
        } else if (rank == open_ended) {
            line.range = "ab " + short_number_text(range->lowest);
        } else {
            line.range = span_text(range->lowest, range->highest);
        }
        table.lines.push_back(std::move(line));
    }
    return table;
}

}  // namespace zensomat
