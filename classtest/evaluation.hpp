#pragma once

#include <optional>
#include <string>
#include <vector>

#include "classtest/class_test.hpp"
#include "grading/grade_distribution.hpp"

namespace zensomat {

enum class ResultState { NotEntered, Invalid, Absent, Graded };

// One row of the table as graded. Grades and descriptions come from the same grading code as
// the single views, so that both agree on the same points, maximum and key.
struct PupilEvaluation {
    ResultState state = ResultState::NotEntered;
    std::string problem;  // Invalid: why, in German, for the cell's tool tip
    double value = 0.0;   // Graded: the points or errors read from the typed text
    std::optional<double> percent;  // Graded points tests: value / maximum × 100
    std::string grade;        // "2+"
    std::string description;  // "gut (2+)"
    std::string near_miss;    // "knapp unter 2-" when one step more gives a better grade

    bool operator==(const PupilEvaluation&) const = default;
};

// The table graded and the figures of the evaluation panel. Absent pupils and pupils
// without a valid result count nowhere but in their own counters.
struct ClassEvaluation {
    std::vector<PupilEvaluation> pupils;  // in the order of ClassTest::pupils
    GradeDistribution distribution;       // base grades of the graded papers
    int graded = 0;
    int absent = 0;
    int not_entered = 0;
    int invalid = 0;
    int weak = 0;  // graded with base grade 5 or 6
    std::string average_text;     // mean base grade "2,47", "–" when nothing is graded
    std::string weak_share_text;  // "36,7 %", "–" when nothing is graded
    std::string rule_line;        // see weak_test_rules.hpp
    bool rule_reached = false;    // a threshold of the test's rule is exceeded
};

ClassEvaluation evaluate(const ClassTest& test);

// Why the test's own settings keep every result from being graded (a maximum that is not a
// positive number, a point step that is none of POINT_STEPS, a key its dialog would
// refuse), or nothing. evaluate() gives every entered result this reason.
std::optional<std::string> grading_problem(const ClassTest& test);

}  // namespace zensomat
