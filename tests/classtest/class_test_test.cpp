#include <gtest/gtest.h>

#include "classtest/class_test.hpp"

namespace zensomat {
namespace {

std::vector<std::string> names_of(const ClassTest& test) {
    std::vector<std::string> names;
    for (const Pupil& pupil : test.pupils) {
        names.push_back(pupil.name);
    }
    return names;
}

ClassTest class_of(TestKind kind, const std::vector<std::pair<std::string, std::string>>& rows) {
    ClassTest test = new_class_test(kind, {2026, 12, 16},
                                    {"Standard", default_percentage_key(), default_error_limits()},
                                    {"30", 0.0});
    for (const auto& [name, result] : rows) {
        test.pupils.push_back({name, result, false, "", next_entry_number(test)});
    }
    return test;
}

TEST(ClassTest, newTestStartsEmptyWithItsDayKeyAndRule) {
    const ClassTest test = class_of(TestKind::Dictation, {});
    EXPECT_EQ(test.head.kind, TestKind::Dictation);
    EXPECT_EQ(test.head.date, (CalendarDate{2026, 12, 16}));
    EXPECT_EQ(test.key.name, "Standard");
    EXPECT_EQ(test.rule, (WeakTestRuleChoice{"30", 0.0}));
    EXPECT_TRUE(test.pupils.empty());
    EXPECT_FALSE(test.transferred_at.has_value());
    EXPECT_EQ(date_text(test.head.date), "16.12.2026");
    EXPECT_EQ(date_of(TimeStamp{2027, 1, 5, 23, 59, 59}), (CalendarDate{2027, 1, 5}));
    EXPECT_FALSE(is_valid_date({2025, 2, 29}));
    EXPECT_TRUE(is_valid_date({2024, 2, 29}));
}

TEST(ClassTest, titleJoinsSubjectAndClass) {
    ClassTest test;
    EXPECT_EQ(class_test_title(test), "Neue Klassenarbeit");
    test.head.subject = " Bruchrechnen ";
    EXPECT_EQ(class_test_title(test), "Bruchrechnen");
    test.head.class_name = "6b";
    EXPECT_EQ(class_test_title(test), "Bruchrechnen 6b");
    test.head.subject.clear();
    EXPECT_EQ(class_test_title(test), "6b");
}

TEST(ClassTest, sortsByNameEntryAndResultKeepingTiesInPlace) {
    ClassTest test = class_of(TestKind::Points, {{"emil", "40"},
                                                 {"", "45"},
                                                 {"Anna", "x"},
                                                 {"Ömer", "12"},
                                                 {"Berta", "40"},
                                                 {"anna", ""},
                                                 {"Carl", "50"}});
    test.pupils[6].absent = true;

    sort_pupils(test, PupilOrder::Name);
    EXPECT_EQ(names_of(test),
              (std::vector<std::string>{"Anna", "anna", "Berta", "Carl", "emil", "Ömer", ""}));

    sort_pupils(test, PupilOrder::Result);
    EXPECT_EQ(names_of(test),
              (std::vector<std::string>{"", "Berta", "emil", "Ömer", "Anna", "anna", "Carl"}));

    sort_pupils(test, PupilOrder::Entry);
    EXPECT_EQ(names_of(test),
              (std::vector<std::string>{"emil", "", "Anna", "Ömer", "Berta", "anna", "Carl"}));
    EXPECT_EQ(next_entry_number(test), 8);
}

TEST(ClassTest, dictationsSortFewestErrorsFirst) {
    ClassTest test = class_of(TestKind::Dictation, {{"A", "7"}, {"B", "0,5"}, {"C", "12"}});
    sort_pupils(test, PupilOrder::Result);
    EXPECT_EQ(names_of(test), (std::vector<std::string>{"B", "A", "C"}));
}

}  // namespace
}  // namespace zensomat
