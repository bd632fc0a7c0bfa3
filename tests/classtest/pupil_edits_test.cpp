#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classtest/pupil_edits.hpp"

namespace zensomat {
namespace {

ClassTest class_of(const std::vector<std::string>& names) {
    ClassTest test = new_class_test(TestKind::Points, {2026, 12, 16},
                                    {"Standard", default_percentage_key(), default_error_limits()},
                                    {"keine", 0.0});
    add_pupils(test, names);
    return test;
}

std::vector<std::string> names_of(const ClassTest& test) {
    std::vector<std::string> names;
    for (const Pupil& pupil : test.pupils) {
        names.push_back(pupil.name + (pupil.result.empty() ? "" : "=" + pupil.result));
    }
    return names;
}

TEST(PupilEdits, addedAndPastedPupilsGetEntryNumbersInTheOrderTheyCame) {
    ClassTest test = class_of({"Anna", "Ben"});
    EXPECT_EQ(paste_pupils(test, 1, "Cem\t12\n\nDora\n"), 2u);
    EXPECT_EQ(paste_pupils(test, 99, "Emil\n"), 1u);  // past the last row: at the end
    EXPECT_EQ(names_of(test), (std::vector<std::string>{"Anna", "Cem=12", "Dora", "Ben", "Emil"}));
    std::vector<int> entries;
    for (const Pupil& pupil : test.pupils) {
        entries.push_back(pupil.entry_number);
    }
    EXPECT_EQ(entries, (std::vector<int>{1, 3, 4, 2, 5}));
}

TEST(PupilEdits, pastedResultsStopAtTheLastPupil) {
    ClassTest test = class_of({"Anna", "Ben", "Cem"});
    paste_results(test, 1, "12\n13\n14\n");
    EXPECT_EQ(names_of(test), (std::vector<std::string>{"Anna", "Ben=12", "Cem=13"}));
}

TEST(PupilEdits, removingAndMovingLeaveRowsWithoutAPupilAlone) {
    const struct {
        const char* name;
        std::function<bool(ClassTest&)> edit;
        std::vector<std::string> after;
    } cases[] = {
        {"remove two", [](ClassTest& t) { remove_pupils(t, {0, 2}); return true; }, {"Ben"}},
        {"remove past the end", [](ClassTest& t) { remove_pupils(t, {1, 3}); return true; },
         {"Anna", "Cem"}},
        {"move down", [](ClassTest& t) { return move_pupil(t, 0, 1); }, {"Ben", "Anna", "Cem"}},
        {"move up", [](ClassTest& t) { return move_pupil(t, 2, -1); }, {"Anna", "Cem", "Ben"}},
        {"first up", [](ClassTest& t) { return !move_pupil(t, 0, -1); }, {"Anna", "Ben", "Cem"}},
        {"last down", [](ClassTest& t) { return !move_pupil(t, 2, 1); }, {"Anna", "Ben", "Cem"}},
        {"empty row", [](ClassTest& t) { return !move_pupil(t, 3, -1); }, {"Anna", "Ben", "Cem"}},
    };
    for (const auto& c : cases) {
        ClassTest test = class_of({"Anna", "Ben", "Cem"});
        EXPECT_TRUE(c.edit(test)) << c.name;
        EXPECT_EQ(names_of(test), c.after) << c.name;
    }
}

}  // namespace
}  // namespace zensomat
