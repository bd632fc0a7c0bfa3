#include "classtest/class_test.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "classtest/evaluation.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Reorders the pupils by a permutation of their indices.
void reorder(ClassTest& test, const std::vector<std::size_t>& order) {
    std::vector<Pupil> sorted;
    sorted.reserve(order.size());
    for (const std::size_t index : order) {
        sorted.push_back(std::move(test.pupils[index]));
    }
    test.pupils = std::move(sorted);
}

}  // namespace

std::string date_text(const CalendarDate& date) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.day, date.month, date.year);
    return buffer;
}

bool is_valid_date(const CalendarDate& date) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1) {
        return false;
    }
    const int days = date.month == 2 && is_leap_year(date.year) ? 29 : DAYS[date.month - 1];
    return date.day <= days;
}

CalendarDate date_of(const TimeStamp& time) { return {time.year, time.month, time.day}; }

ClassTest new_class_test(TestKind kind, const CalendarDate& today, const TestKey& key,
                         const WeakTestRuleChoice& default_rule) {
    ClassTest test;
    test.head.kind = kind;
    test.head.date = today;
    test.key = key;
    test.rule = default_rule;
    return test;
}

std::string class_test_title(const ClassTest& test) {
    const std::string_view subject = strip_spaces(test.head.subject);
    const std::string_view class_name = strip_spaces(test.head.class_name);
    if (subject.empty() && class_name.empty()) {
        return "Neue Klassenarbeit";
    }
    if (subject.empty() || class_name.empty()) {
        return std::string(subject.empty() ? class_name : subject);
    }
    return std::string(subject) + " " + std::string(class_name);
}

int next_entry_number(const ClassTest& test) {
    int highest = 0;
    for (const Pupil& pupil : test.pupils) {
        highest = std::max(highest, pupil.entry_number);
    }
    return highest + 1;
}

void sort_pupils(ClassTest& test, PupilOrder order) {
    std::vector<std::size_t> indices(test.pupils.size());
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    switch (order) {
        case PupilOrder::Name: {
            std::vector<std::string> keys;
            keys.reserve(test.pupils.size());
            for (const Pupil& pupil : test.pupils) {
                keys.push_back(to_lower(strip_spaces(pupil.name)));
            }
            std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
                if (keys[a].empty() != keys[b].empty()) {
                    return keys[b].empty();
                }
                return keys[a] < keys[b];
            });
            break;
        }
        case PupilOrder::Entry:
            std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
                return test.pupils[a].entry_number < test.pupils[b].entry_number;
            });
            break;
        case PupilOrder::Result: {
            const ClassEvaluation evaluation = evaluate(test);
            const bool fewer_is_better = test.head.kind == TestKind::Dictation;
            std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
                const PupilEvaluation& x = evaluation.pupils[a];
                const PupilEvaluation& y = evaluation.pupils[b];
                const bool x_graded = x.state == ResultState::Graded;
                const bool y_graded = y.state == ResultState::Graded;
                if (x_graded != y_graded) {
                    return x_graded;
                }
                if (!x_graded) {
                    return false;
                }
                return fewer_is_better ? x.value < y.value : x.value > y.value;
            });
            break;
        }
    }
    reorder(test, indices);
}

}  // namespace zensomat
