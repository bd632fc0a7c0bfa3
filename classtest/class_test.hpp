#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "classtest/weak_test_rules.hpp"
#include "common/time_stamp.hpp"
#include "grading/dictation.hpp"
#include "grading/points.hpp"

namespace zensomat {

enum class TestKind { Points, Dictation };

// "Datum" of a class test: a day without a time.
struct CalendarDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    auto operator<=>(const CalendarDate&) const = default;
};

// "16.12.2026"
std::string date_text(const CalendarDate& date);
// Whether the day exists in the calendar (years 1 to 9999).
bool is_valid_date(const CalendarDate& date);
// The day of a time stamp: the date a new class test gets from now().
CalendarDate date_of(const TimeStamp& time);

// The point steps a points test can be marked in.
inline constexpr std::array<double, 3> POINT_STEPS = {1.0, 0.5, 0.25};

struct TestHead {
    std::string subject;     // Fach/Thema
    std::string class_name;  // Klasse
    CalendarDate date;
    TestKind kind = TestKind::Points;
    double max_points = 50.0;  // points tests
    double point_step = 0.5;   // points tests: one of POINT_STEPS
    std::string dictation_kind = std::string(DICTATION_KINDS[0]);  // dictations

    bool operator==(const TestHead&) const = default;
};

// The key a class test grades with. It keeps the values, not only the preset's name, so that
// a preset changed later never changes a finished test. Both parts travel together; the
// test's kind decides which one grades.
struct TestKey {
    std::string name;           // the preset's name, or "Angepasst" once a value was edited
    PercentageKey percentages;  // points tests
    ErrorLimits limits;         // dictations

    bool operator==(const TestKey&) const = default;
};

struct Pupil {
    std::string name;
    std::string result;  // exactly as typed ("12,5"); empty: not entered
    bool absent = false;  // "fehlt"
    std::string remark;   // Bemerkung
    int entry_number = 0;  // order of entry, for sorting by input order

    bool operator==(const Pupil&) const = default;
};

struct ClassTest {
    TestHead head;
    TestKey key;
    std::vector<Pupil> pupils;
    WeakTestRuleChoice rule;
    std::optional<TimeStamp> transferred_at;  // when it last went into the result logs

    bool operator==(const ClassTest&) const = default;
};

// A new, empty class test of `today`.
ClassTest new_class_test(TestKind kind, const CalendarDate& today, const TestKey& key,
                         const WeakTestRuleChoice& default_rule);

// "Bruchrechnen 6b": subject and class joined by a blank, "Neue Klassenarbeit" when both
// are empty. The window adds " – Klassenarbeit".
std::string class_test_title(const ClassTest& test);

// The entry number for a pupil added now: one more than any in the table.
int next_entry_number(const ClassTest& test);

enum class PupilOrder {
    Name,    // lower-cased, code point by code point; pupils without a name last
    Entry,   // the order in which the pupils were entered
    Result,  // best result first (most points, fewest errors); pupils without a grade last
};
// Sorts the table; pupils that compare equal keep their order.
void sort_pupils(ClassTest& test, PupilOrder order);

}  // namespace zensomat
