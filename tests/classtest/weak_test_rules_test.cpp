#include <gtest/gtest.h>

#include "classtest/weak_test_rules.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using test::lf;

TEST(WeakTestRules, moreThanIsStrictAndTheHighestThresholdCounts) {
    struct Case {
        WeakTestRuleChoice rule;
        int weak;
        int graded;
        const char* line;
    };
    const WeakTestRuleChoice third{"drittel", 0.0};
    const WeakTestRuleChoice thirty{"30", 0.0};
    const Case cases[] = {
        {third, 10, 30,
         "10 von 30 Arbeiten (33,3 %) mit 5 oder 6 – Grenze (mehr als ein Drittel) nicht erreicht"},
        {third, 11, 30,
         "11 von 30 Arbeiten (36,7 %) mit 5 oder 6 – mehr als ein Drittel: Genehmigung der "
         "Schulleitung nötig"},
        {third, 15, 30,
         "15 von 30 Arbeiten (50,0 %) mit 5 oder 6 – mehr als ein Drittel: Genehmigung der "
         "Schulleitung nötig"},
        {third, 16, 30,
         "16 von 30 Arbeiten (53,3 %) mit 5 oder 6 – mehr als die Hälfte: Arbeit muss "
         "wiederholt werden"},
        {thirty, 9, 30,
         "9 von 30 Arbeiten (30,0 %) mit 5 oder 6 – Grenze (mehr als 30 %) nicht erreicht"},
        {thirty, 10, 30,
         "10 von 30 Arbeiten (33,3 %) mit 5 oder 6 – mehr als 30 %: Arbeit der Schulleitung "
         "vorlegen"},
        {{"keine", 0.0}, 30, 30, "30 von 30 Arbeiten (100,0 %) mit 5 oder 6"},
        {{"eigene", 25.0}, 7, 28,
         "7 von 28 Arbeiten (25,0 %) mit 5 oder 6 – Grenze (mehr als 25 %) nicht erreicht"},
        {{"eigene", 25.0}, 8, 28,
         "8 von 28 Arbeiten (28,6 %) mit 5 oder 6 – mehr als 25 %: Arbeit der Schulleitung "
         "vorlegen"},
        // 33.3 % as typed, not the double just below it: 333 of 1000 is not more.
        {{"eigene", 33.3}, 333, 1000,
         "333 von 1000 Arbeiten (33,3 %) mit 5 oder 6 – Grenze (mehr als 33,3 %) nicht erreicht"},
        {{"eigene", 0.0}, 0, 1, "0 von 1 Arbeit (0,0 %) mit 5 oder 6 – Grenze (mehr als 0 %) "
                                "nicht erreicht"},
        {third, 0, 0, "Noch keine bewerteten Arbeiten"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rule_line(c.rule, c.weak, c.graded), c.line);
        EXPECT_EQ(reached_threshold(c.rule, c.weak, c.graded).has_value(),
                  std::string_view(c.line).find(':') != std::string_view::npos)
            << c.line;
    }
}

TEST(WeakTestRules, areOfferedAsDataInTheirOrder) {
    std::vector<std::string> labels;
    for (const WeakTestRule& rule : weak_test_rules()) {
        labels.push_back(rule.label);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"keine", "mehr als ein Drittel / mehr als die Hälfte",
                                                "mehr als 30 %", "eigener Prozentsatz"}));
    EXPECT_EQ(rule_of({"eigene", 40.0}).thresholds.at(0).name, "mehr als 40 %");
    EXPECT_EQ(rule_of({"eigene", 140.0}).id, "keine");
    EXPECT_EQ(rule_of({"unbekannt", 0.0}).id, "keine");
    EXPECT_TRUE(own_percent_problem(-1.0).has_value());
    EXPECT_FALSE(own_percent_problem(100.0).has_value());
}

TEST(WeakTestRules, settingTextsReadBackAndUnknownOnesMeanNone) {
    for (const WeakTestRuleChoice& choice :
         {WeakTestRuleChoice{"keine", 0.0}, WeakTestRuleChoice{"drittel", 0.0},
          WeakTestRuleChoice{"30", 0.0}, WeakTestRuleChoice{"eigene", 33.3}}) {
        EXPECT_EQ(rule_choice_from_setting(rule_setting_text(choice)), choice) << choice.id;
    }
    EXPECT_EQ(rule_setting_text({"eigene", 25.0}), "eigene:25.0");
    EXPECT_EQ(rule_choice_from_setting("eigene:33,5"), (WeakTestRuleChoice{"eigene", 33.5}));
    for (const char* text : {"", "Drittel", "eigene:", "eigene:abc", "eigene:101", "40"}) {
        EXPECT_EQ(rule_choice_from_setting(text), WeakTestRuleChoice{}) << text;
    }
}

TEST(WeakTestRules, defaultIsKeptInTheSettingsOnlyOnceChosen) {
    create_config_dir();
    test::write_file(Settings::file(),
                     lf("[paths]\ncsv_dir = /a\npdf_dir = /b\n\n[andere]\nx = 1\n\n"));
    Settings settings = Settings::load();
    EXPECT_EQ(default_weak_test_rule(settings), WeakTestRuleChoice{});
    settings.set_folders("/c", "/d");
    EXPECT_EQ(test::read_file(Settings::file()),
              lf("[paths]\ncsv_dir = /c\npdf_dir = /d\n\n[andere]\nx = 1\n\n"));

    set_default_weak_test_rule(settings, {"eigene", 40.0});
    EXPECT_EQ(test::read_file(Settings::file()),
              lf("[paths]\ncsv_dir = /c\npdf_dir = /d\n\n[andere]\nx = 1\n\n"
                 "[klassenarbeit]\nregel = eigene:40.0\n\n"));
    EXPECT_EQ(default_weak_test_rule(Settings::load()), (WeakTestRuleChoice{"eigene", 40.0}));
}

TEST(WeakTestRules, failedSaveKeepsTheOldDefaultAndFile) {
    create_config_dir();
    Settings settings = Settings::load();
    set_default_weak_test_rule(settings, {"30", 0.0});
    const std::string before = test::read_file(Settings::file());
    test_hooks::fail_write_to(Settings::file());
    EXPECT_THROW(set_default_weak_test_rule(settings, {"drittel", 0.0}), Error);
    EXPECT_EQ(settings.weak_test_rule(), "30");
    EXPECT_EQ(test::read_file(Settings::file()), before);
}

}  // namespace
}  // namespace zensomat
