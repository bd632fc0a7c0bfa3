#include <gtest/gtest.h>

#include "classtest/evaluation.hpp"
#include "classtest/german_numbers.hpp"
#include "common/decimal_input.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {
namespace {

ClassTest points_test(double max, double step, const PercentageKey& key,
                      const std::vector<std::string>& results) {
    ClassTest test;
    test.head.max_points = max;
    test.head.point_step = step;
    test.key.percentages = key;
    test.key.limits = default_error_limits();
    for (const std::string& result : results) {
        test.pupils.push_back({"", result, false, "", next_entry_number(test)});
    }
    return test;
}

ClassTest dictation_test(const std::vector<std::string>& results) {
    ClassTest test = points_test(50.0, 0.5, default_percentage_key(), results);
    test.head.kind = TestKind::Dictation;
    return test;
}

// The worked examples of the points grading with the default key and 50 points, typed as a
// teacher types them.
TEST(Evaluation, pointsGradeAsTheWorkedExamplesOfThePointsView) {
    const std::pair<const char*, const char*> cases[] = {
        {"50", "1"},     {"49,25", "1"},  {"49", "1-"},    {"48,5", "2+"},  {"46,75", "2+"},
        {"46.5", "2"},   {"42,25", "2"},  {"42", "2-"},    {"40", "2-"},    {"39,5", "3+"},
        {"38", "3"},     {"34", "3-"},    {"32,5", "3-"},  {"32", "4+"},    {"30,25", "4"},
        {"26", "4-"},    {"24", "4-"},    {"23,5", "5+"},  {"20,5", "5"},   {"13,5", "5-"},
        {"10,5", "5-"},  {"10", "6"},     {"0", "6"},      {" 12,5 ", "5-"}};
    std::vector<std::string> results;
    for (const auto& [typed, grade] : cases) {
        results.push_back(typed);
    }
    const ClassEvaluation evaluation =
        evaluate(points_test(50.0, 0.25, default_percentage_key(), results));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(evaluation.pupils[i].state, ResultState::Graded) << cases[i].first;
        EXPECT_EQ(evaluation.pupils[i].grade, cases[i].second) << cases[i].first;
        EXPECT_EQ(evaluation.pupils[i].description, grade_description(cases[i].second));
    }
    EXPECT_DOUBLE_EQ(*evaluation.pupils[3].percent, 97.0);
}

TEST(Evaluation, errorsGradeAsTheWorkedExamplesOfTheDictationView) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "1"},    {"0,5", "1-"},  {"1", "2+"},   {"1,5", "2"},   {"2", "2"},
        {"2,5", "2-"}, {"3", "3+"},    {"3.5", "3"},  {"5,5", "3"},   {"6", "3-"},
        {"6,5", "3-"}, {"7", "4+"},    {"7,5", "4"},  {"9,5", "4"},   {"10", "4-"},
        {"10,5", "4-"}, {"11", "5+"},  {"11,5", "5+"}, {"12", "5"},   {"14,5", "5"},
        {"15", "5-"},  {"15,5", "5-"}, {"16", "6"},   {"16,5", "6"},  {"100", "6"}};
    std::vector<std::string> results;
    for (const auto& [typed, grade] : cases) {
        results.push_back(typed);
    }
    const ClassEvaluation evaluation = evaluate(dictation_test(results));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(evaluation.pupils[i].grade, cases[i].second) << cases[i].first;
        EXPECT_FALSE(evaluation.pupils[i].percent.has_value());
    }
}

// The class test and the points view must never disagree: over every result a step allows,
// for keys with odd and narrow bands and maxima that are no whole numbers, the grade is the
// one the single view computes from the same typed texts.
TEST(Evaluation, everyPossibleResultGradesAsInThePointsView) {
    const PercentageKey keys[] = {
        default_percentage_key(),
        {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}},
        {{1, 87.5}, {2, 75.0}, {3, 62.5}, {4, 50.0}, {5, 25.0}, {6, 0.0}},
        {{1, 100.0}, {2, 99.9}, {3, 75.25}, {4, 50.0}, {5, 0.5}, {6, -3.0}},
    };
    const double maxima[] = {50.0, 37.5, 7.0, 120.25};
    for (const PercentageKey& key : keys) {
        for (const double max : maxima) {
            for (const double step : POINT_STEPS) {
                std::vector<std::string> typed;
                for (double points = 0.0; points <= max; points += step) {
                    typed.push_back(short_number_text(points));
                }
                const ClassEvaluation evaluation = evaluate(points_test(max, step, key, typed));
                const std::string max_text = short_number_text(max);
                for (std::size_t i = 0; i < typed.size(); ++i) {
                    const std::string single = PointsGrader(parse_decimal_input(max_text), key)
                                                   .grade(parse_decimal_input(typed[i]));
                    ASSERT_EQ(evaluation.pupils[i].grade, single)
                        << typed[i] << " of " << max_text << " in steps of " << step;
                }
                EXPECT_EQ(evaluation.graded, static_cast<int>(typed.size()));
            }
        }
    }
}

TEST(Evaluation, invalidResultsSayWhyAndCountAsNotEntered) {
    struct Case {
        TestKind kind;
        double step;
        const char* typed;
        ResultState state;
        const char* problem;
    };
    const Case cases[] = {
        {TestKind::Points, 0.5, "12,3", ResultState::Invalid,
         "„12,3“ ist kein Vielfaches von 0,5 Punkten."},
        {TestKind::Points, 0.25, "12,3", ResultState::Invalid,
         "„12,3“ ist kein Vielfaches von 0,25 Punkten."},
        {TestKind::Points, 1.0, "12,5", ResultState::Invalid, "„12,5“ ist keine ganze Punktzahl."},
        {TestKind::Points, 0.5, "50,5", ResultState::Invalid, "Mehr als die Maximalpunktzahl (50)."},
        {TestKind::Points, 0.5, "-1", ResultState::Invalid, "Die Punktzahl darf nicht negativ sein."},
        {TestKind::Points, 0.5, "abc", ResultState::Invalid, "„abc“ ist keine gültige Zahl."},
        {TestKind::Points, 0.5, "inf", ResultState::Invalid, "„inf“ ist keine gültige Zahl."},
        {TestKind::Points, 0.5, "  ", ResultState::NotEntered, ""},
        {TestKind::Points, 0.5, "", ResultState::NotEntered, ""},
        {TestKind::Points, 0.5, "12.5", ResultState::Graded, ""},
        {TestKind::Dictation, 0.5, "2,3", ResultState::Invalid,
         "„2,3“ ist kein Vielfaches von 0,5 Fehlern."},
        {TestKind::Dictation, 0.5, "-0,5", ResultState::Invalid,
         "Die Fehlerzahl darf nicht negativ sein."},
        {TestKind::Dictation, 0.5, "17", ResultState::Graded, ""},
    };
    for (const Case& c : cases) {
        ClassTest test = points_test(50.0, c.step, default_percentage_key(), {c.typed});
        test.head.kind = c.kind;
        const ClassEvaluation evaluation = evaluate(test);
        EXPECT_EQ(evaluation.pupils[0].state, c.state) << c.typed;
        EXPECT_EQ(evaluation.pupils[0].problem, c.problem) << c.typed;
        EXPECT_EQ(evaluation.graded, c.state == ResultState::Graded ? 1 : 0) << c.typed;
        EXPECT_EQ(evaluation.distribution.total(), evaluation.graded) << c.typed;
    }
}

TEST(Evaluation, settingsThatCannotGradeMarkEveryEnteredResult) {
    struct Case {
        const char* name;
        void (*spoil)(ClassTest&);
        const char* problem;
    };
    const Case cases[] = {
        {"maximum 0", [](ClassTest& t) { t.head.max_points = 0.0; },
         "Die Maximalpunktzahl muss eine positive Zahl sein."},
        {"step 0.3", [](ClassTest& t) { t.head.point_step = 0.3; },
         "Der Punkteschritt muss 1, 0,5 oder 0,25 sein."},
        {"key not falling", [](ClassTest& t) { t.key.percentages[3] = t.key.percentages[2]; },
         "Grenzen müssen fallend sein (1 > 2 > 3 ...)."},
        {"grade missing", [](ClassTest& t) { t.key.percentages.erase(4); },
         "Bitte gültige Zahlen eingeben."},
        {"limits falling",
         [](ClassTest& t) {
             t.head.kind = TestKind::Dictation;
             t.key.limits[1].max_errors = -1.0;
         },
         "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …)."},
    };
    for (const Case& c : cases) {
        ClassTest test = points_test(50.0, 0.5, default_percentage_key(), {"10", "", "3"});
        test.pupils[2].absent = true;
        c.spoil(test);
        const ClassEvaluation evaluation = evaluate(test);
        EXPECT_EQ(evaluation.pupils[0].state, ResultState::Invalid) << c.name;
        EXPECT_EQ(evaluation.pupils[0].problem, c.problem) << c.name;
        EXPECT_EQ(evaluation.pupils[1].state, ResultState::NotEntered) << c.name;
        EXPECT_EQ(evaluation.pupils[2].state, ResultState::Absent) << c.name;
        EXPECT_EQ(grading_problem(test), c.problem) << c.name;
    }
}

// Where a teacher looks before the test goes back: one step more gives a better grade,
// tendency included.
TEST(Evaluation, nearMissesNameTheGradeOneStepAway) {
    struct Case {
        TestKind kind;
        double step;
        const char* typed;
        const char* grade;
        const char* near_miss;
        double max = 50.0;
    };
    const Case cases[] = {
        {TestKind::Points, 0.5, "48,5", "2+", "knapp unter 1-"},
        {TestKind::Points, 0.5, "39,5", "3+", "knapp unter 2-"},
        {TestKind::Points, 0.5, "46,5", "2", "knapp unter 2+"},
        {TestKind::Points, 0.5, "45", "2", ""},
        {TestKind::Points, 0.5, "49,5", "1", ""},
        {TestKind::Points, 0.5, "50", "1", ""},  // no step beyond the maximum
        {TestKind::Points, 1.0, "38", "3", "knapp unter 3+"},
        {TestKind::Points, 0.25, "39,75", "3+", "knapp unter 2-"},
        {TestKind::Points, 1.0, "39", "3+", "knapp unter 2-"},
        // 11 of 10,5 is no result a step of 1 can give.
        {TestKind::Points, 1.0, "10", "2+", "", 10.5},
        {TestKind::Dictation, 0.5, "2,5", "2-", "knapp unter 2"},
        {TestKind::Dictation, 0.5, "16", "6", "knapp unter 5-"},
        {TestKind::Dictation, 0.5, "16,5", "6", ""},
        {TestKind::Dictation, 0.5, "4", "3", ""},
        {TestKind::Dictation, 0.5, "0", "1", ""},
    };
    for (const Case& c : cases) {
        ClassTest test = points_test(c.max, c.step, default_percentage_key(), {c.typed});
        test.head.kind = c.kind;
        const PupilEvaluation pupil = evaluate(test).pupils[0];
        EXPECT_EQ(pupil.grade, c.grade) << c.typed;
        EXPECT_EQ(pupil.near_miss, c.near_miss) << c.typed;
    }
}

TEST(Evaluation, figuresCountOnlyGradedPapers) {
    // Base grades 1, 2, 2, 3, 5, 6; one absent with a result, one empty, one invalid.
    ClassTest test = points_test(50.0, 0.5, default_percentage_key(),
                                 {"50", "45", "44", "35", "20", "5", "50", "", "x"});
    test.pupils[6].absent = true;
    test.rule = {"drittel", 0.0};
    const ClassEvaluation evaluation = evaluate(test);
    EXPECT_EQ(evaluation.graded, 6);
    EXPECT_EQ(evaluation.absent, 1);
    EXPECT_EQ(evaluation.not_entered, 1);
    EXPECT_EQ(evaluation.invalid, 1);
    EXPECT_EQ(evaluation.weak, 2);
    const int counts[] = {1, 2, 1, 0, 1, 1};
    for (int base = 1; base <= 6; ++base) {
        EXPECT_EQ(evaluation.distribution.count(base), counts[base - 1]) << base;
    }
    EXPECT_EQ(evaluation.average_text, "3,17");  // 19 / 6
    EXPECT_EQ(evaluation.weak_share_text, "33,3 %");
    EXPECT_EQ(evaluation.rule_line,
              "2 von 6 Arbeiten (33,3 %) mit 5 oder 6 – Grenze (mehr als ein Drittel) nicht "
              "erreicht");
    EXPECT_FALSE(evaluation.rule_reached);

    test.pupils[1].result = "10";  // a third 6: three of six is more than a third
    EXPECT_TRUE(evaluate(test).rule_reached);
}

TEST(Evaluation, emptyClassShowsDashes) {
    const ClassEvaluation evaluation = evaluate(points_test(50.0, 0.5, default_percentage_key(), {""}));
    EXPECT_EQ(evaluation.average_text, "–");
    EXPECT_EQ(evaluation.weak_share_text, "–");
    EXPECT_EQ(evaluation.rule_line, "Noch keine bewerteten Arbeiten");
}

TEST(GermanNumbers, useTheDecimalCommaAndRoundHalvesToEven) {
    EXPECT_EQ(decimal_comma_text(2.465, 2), "2,46");  // 2.465 lies just below the half
    EXPECT_EQ(decimal_comma_text(2.125, 2), "2,12");  // an exact half goes to the even digit
    EXPECT_EQ(decimal_comma_text(-0.001, 2), "0,00");
    EXPECT_EQ(percent_text(11.0 / 30.0 * 100.0), "36,7 %");
    EXPECT_EQ(percent_text(6.25), "6,2 %");
    // A pupil's share is cut: 23,5 of 49 points is not yet the 48 % of a 4-.
    const std::pair<double, const char*> reached[] = {
        {23.5 / 49.0 * 100.0, "47,9 %"}, {24.0 / 50.0 * 100.0, "48,0 %"},
        {2.0 / 3.0 * 100.0, "66,6 %"},   {14.5 / 50.0 * 100.0, "29,0 %"},
        {100.0, "100,0 %"},
        {0.0, "0,0 %"}};
    for (const auto& [percent, text] : reached) {
        EXPECT_EQ(reached_percent_text(percent), text) << percent;
    }
    EXPECT_EQ(short_number_text(50.0), "50");
    EXPECT_EQ(short_number_text(37.5), "37,5");
    EXPECT_EQ(short_number_text(-0.0), "0");
}

}  // namespace
}  // namespace zensomat
