#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "classtest/printout_key_table.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "grading/grade_notation.hpp"

namespace zensomat {
namespace {

ClassTest points_test(double max, double step, const PercentageKey& key) {
    ClassTest test;
    test.head.max_points = max;
    test.head.point_step = step;
    test.key = {"Eigener Schlüssel", key, default_error_limits()};
    return test;
}

ClassTest dictation_test(const ErrorLimits& limits) {
    ClassTest test = points_test(50.0, 0.5, default_percentage_key());
    test.head.kind = TestKind::Dictation;
    test.key.name = "Standard";
    test.key.limits = limits;
    return test;
}

const KeyTableLine& line_of(const KeyTable& table, std::string_view grade) {
    for (const KeyTableLine& line : table.lines) {
        if (line.grade == grade) {
            return line;
        }
    }
    throw std::runtime_error("no line for " + std::string(grade));
}

// "41 – 43,5" or "50" back into numbers, as a teacher would read them.
std::optional<std::pair<double, double>> read_range(const std::string& text) {
    if (text == "–") {
        return std::nullopt;
    }
    const std::size_t dash = text.find(" – ");
    if (dash == std::string::npos) {
        const double value = parse_decimal_input(text);
        return std::pair{value, value};
    }
    return std::pair{parse_decimal_input(text.substr(0, dash)),
                     parse_decimal_input(text.substr(dash + 5))};
}

TEST(KeyTable, everyLineOfTheDefaultKeyAgreesWithGradingEachHalfPoint) {
    const ClassTest test = points_test(50.0, 0.5, default_percentage_key());
    const KeyTable table = key_table(test);
    EXPECT_EQ(table.columns,
              (std::vector<std::string>{"Note", "Beschreibung", "Punkte", "Prozent"}));
    ASSERT_EQ(table.lines.size(), GRADES.size());
    for (std::size_t i = 0; i < GRADES.size(); ++i) {
        EXPECT_EQ(table.lines[i].grade, GRADES[i]);
        EXPECT_EQ(table.lines[i].description, base_grade_description(base_grade(GRADES[i])));
    }
    // Every result lies in the line of its grade, and in no other.
    const PointsGrader grader(50.0, default_percentage_key());
    for (int halves = 0; halves <= 100; ++halves) {
        const double points = halves * 0.5;
        const std::string grade = grader.grade(points);
        for (const KeyTableLine& line : table.lines) {
            const auto range = read_range(line.range);
            const bool inside = range && range->first <= points && points <= range->second;
            EXPECT_EQ(inside, line.grade == grade) << points << " in the line of " << line.grade;
        }
    }
    // Worked out by hand from the key 98, 80, 65, 48, 21, 0.
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"1", "49,5 – 50", "99,0 – 100,0 %"},
        {"1-", "49", "98,0 %"},
        {"2+", "47 – 48,5", "94,0 – 97,0 %"},
        {"5-", "10,5 – 13,5", "21,0 – 27,0 %"},
        {"6", "0 – 10", "0,0 – 20,0 %"}};
    for (const auto& [grade, points, percent] : expected) {
        EXPECT_EQ(line_of(table, grade).range, points) << grade;
        EXPECT_EQ(line_of(table, grade).percent_range, percent) << grade;
    }
    EXPECT_EQ(table.head.key.value, "Eigener Schlüssel: 1 ab 98 %, 2 ab 80 %, 3 ab 65 %, "
                                    "4 ab 48 %, 5 ab 21 %, 6 ab 0 %");
}

// Ten whole points leave no result between 90 % and 100 %: "1-" and "2+" cannot be reached.
TEST(KeyTable, aGradeThatNoResultReachesReadsDash) {
    const KeyTable table = key_table(points_test(10.0, 1.0, default_percentage_key()));
    const std::tuple<const char*, const char*, const char*> expected[] = {
        {"1", "10", "100,0 %"}, {"1-", "–", "–"}, {"2+", "–", "–"}, {"2", "9", "90,0 %"}};
    for (const auto& [grade, points, percent] : expected) {
        EXPECT_EQ(line_of(table, grade).range, points) << grade;
        EXPECT_EQ(line_of(table, grade).percent_range, percent) << grade;
    }
}

// 23,5 of 49 points is 47,96 %: its line ends below the 48 % of the 4-, as its slip says.
TEST(KeyTable, percentagesAreCutNotRoundedOntoTheNextThreshold) {
    const KeyTable table = key_table(points_test(49.0, 0.5, default_percentage_key()));
    EXPECT_EQ(line_of(table, "5+").range, "20,5 – 23,5");
    EXPECT_EQ(line_of(table, "5+").percent_range, "41,8 – 47,9 %");
    EXPECT_EQ(line_of(table, "4-").percent_range, "48,9 – 52,0 %");
}

TEST(KeyTable, dictationsListHalfErrorsAndTheLastLineIsOpen) {
    const KeyTable table = key_table(dictation_test(default_error_limits()));
    EXPECT_EQ(table.columns, (std::vector<std::string>{"Note", "Beschreibung", "Fehler"}));
    std::vector<std::string> ranges;
    for (const KeyTableLine& line : table.lines) {
        ranges.push_back(line.range);
        EXPECT_EQ(line.percent_range, "");
    }
    EXPECT_EQ(ranges, (std::vector<std::string>{"0", "0,5", "1", "1,5 – 2", "2,5", "3",
                                                "3,5 – 5,5", "6 – 6,5", "7", "7,5 – 9,5",
                                                "10 – 10,5", "11 – 11,5", "12 – 14,5",
                                                "15 – 15,5", "ab 16"}));
    EXPECT_EQ(table.head.key.value.substr(0, 40), "Standard: 1 bis 0 Fehler, 1- bis 0,5 Feh");

    // Two equal limits: the earlier grade takes the count, the later one is never given.
    ErrorLimits limits = default_error_limits();
    limits[4].max_errors = 2.0;  // "2-" at 2, like "2"
    const KeyTable equal = key_table(dictation_test(limits));
    EXPECT_EQ(line_of(equal, "2").range, "1,5 – 2");
    EXPECT_EQ(line_of(equal, "2-").range, "–");
    EXPECT_EQ(line_of(equal, "3+").range, "2,5 – 3");
}

TEST(KeyTable, aTestThatCannotGradeIsRefusedWithItsReason) {
    ClassTest test = points_test(0.0, 0.5, default_percentage_key());
    EXPECT_THROW(key_table(test), Error);
    test = points_test(1e12, 0.25, default_percentage_key());
    EXPECT_THROW(key_table(test), Error);
}

}  // namespace
}  // namespace zensomat
