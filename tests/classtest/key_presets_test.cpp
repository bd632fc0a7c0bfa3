#include <gtest/gtest.h>

#include <limits>

#include "classtest/class_test_texts.hpp"
#include "classtest/key_presets.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "grading/error_limits_file.hpp"
#include "grading/percentage_key_file.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

std::vector<std::string> names_of(const std::vector<KeyPreset>& presets) {
    std::vector<std::string> names;
    for (const KeyPreset& preset : presets) {
        names.push_back(preset.name);
    }
    return names;
}

const PercentageKey OWN_KEY = {{1, 95.0}, {2, 85.0}, {3, 70.0}, {4, 50.0}, {5, 25.0}, {6, 0.0}};

TEST(KeyPresets, offerTheProgramsOwnKeyTheFixedOnesAndTheTemplates) {
    save_percentage_key(OWN_KEY);
    const std::vector<KeyPreset> points = key_presets(TestKind::Points);
    EXPECT_EQ(names_of(points), (std::vector<std::string>{"Eigener Schlüssel", "IHK",
                                                          "Bestehensgrenze 50 %", "Linear"}));
    EXPECT_EQ(points[0].key.percentages, OWN_KEY);
    const std::pair<const char*, PercentageKey> fixed[] = {
        {"IHK", {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}}},
        {"Bestehensgrenze 50 %", {{1, 87.5}, {2, 75.0}, {3, 62.5}, {4, 50.0}, {5, 25.0}, {6, 0.0}}},
        {"Linear", {{1, 85.0}, {2, 70.0}, {3, 55.0}, {4, 40.0}, {5, 20.0}, {6, 0.0}}}};
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        EXPECT_EQ(points[i + 1].key.name, fixed[i].first);
        EXPECT_EQ(points[i + 1].key.percentages, fixed[i].second) << fixed[i].first;
        EXPECT_EQ(points[i + 1].key.limits, default_error_limits());
        EXPECT_FALSE(points[i + 1].saved_by_teacher);
    }
    EXPECT_EQ(default_test_key(TestKind::Points), points[0].key);

    ErrorLimits own_limits = default_error_limits();
    own_limits[0].max_errors = 0.25;
    save_error_limits(own_limits);
    const std::vector<KeyPreset> dictation = key_presets(TestKind::Dictation);
    EXPECT_EQ(names_of(dictation), (std::vector<std::string>{"Eigene Notengrenzen", "Standard"}));
    EXPECT_EQ(dictation[0].key.limits, own_limits);
    EXPECT_EQ(dictation[1].key.limits, default_error_limits());
    EXPECT_EQ(dictation[1].key.percentages, OWN_KEY);
}

TEST(KeyPresets, aKeyIsNamedForEachKindAfterThePresetWithItsValues) {
    save_percentage_key(OWN_KEY);
    const TestKey ihk = key_presets(TestKind::Points).at(1).key;
    EXPECT_EQ(preset_name_of(ihk, TestKind::Points), "IHK");
    EXPECT_EQ(preset_name_of(ihk, TestKind::Dictation), "Eigene Notengrenzen");
    ErrorLimits own_limits = default_error_limits();
    own_limits[0].max_errors = 0.25;
    save_error_limits(own_limits);
    EXPECT_EQ(preset_name_of(ihk, TestKind::Dictation), "Standard");
    TestKey changed = ihk;
    changed.percentages[2] = 80.0;
    changed.limits[1].max_errors += 0.5;
    EXPECT_EQ(preset_name_of(changed, TestKind::Points), "Angepasst");
    EXPECT_EQ(preset_name_of(changed, TestKind::Dictation), "Angepasst");
}

TEST(KeyPresets, savedTemplatesFollowByNameAndReplaceTheirNamesakes) {
    const TestKey strict{"Angepasst", {{1, 96.0}, {2, 86.0}, {3, 71.0}, {4, 51.0}, {5, 26.0}, {6, 0.0}},
                         default_error_limits()};
    EXPECT_FALSE(template_exists("streng", TestKind::Points));
    EXPECT_EQ(save_template(" streng ", strict, TestKind::Points), std::nullopt);
    save_template("Abitur", {"", OWN_KEY, {}}, TestKind::Points);
    ErrorLimits mild = default_error_limits();
    mild.back().max_errors = 20.0;
    save_template("streng", {"", {}, mild}, TestKind::Dictation);
    EXPECT_TRUE(template_exists("streng ", TestKind::Points));
    EXPECT_FALSE(template_exists("Abitur", TestKind::Dictation));

    std::vector<KeyPreset> points = key_presets(TestKind::Points);
    EXPECT_EQ(names_of(points),
              (std::vector<std::string>{"Eigener Schlüssel", "IHK", "Bestehensgrenze 50 %",
                                        "Linear", "Abitur", "streng"}));
    EXPECT_TRUE(points[5].saved_by_teacher);
    EXPECT_EQ(points[5].key.name, "streng");
    EXPECT_EQ(points[5].key.percentages, strict.percentages);
    EXPECT_EQ(key_presets(TestKind::Dictation).at(2).key.limits, mild);

    save_template("streng", {"", OWN_KEY, {}}, TestKind::Points);
    points = key_presets(TestKind::Points);
    EXPECT_EQ(points.size(), 6u);
    EXPECT_EQ(points[5].key.percentages, OWN_KEY);
}

TEST(KeyPresets, templatesFileHoldsBothKindsInItsLayout) {
    save_template("Linear 2", {"", OWN_KEY, {}}, TestKind::Points);
    save_template("kurz", {"", {}, {{"1", 0.0}, {"6", 0.5}}}, TestKind::Dictation);
    std::string expected =
        "{\n"
        "  \"format\": 1,\n"
        "  \"points\": [\n"
        "    {\"name\": \"Linear 2\", \"percentages\": {\"1\": 95.0, \"2\": 85.0, \"3\": 70.0, "
        "\"4\": 50.0, \"5\": 25.0, \"6\": 0.0}}\n"
        "  ],\n"
        "  \"dictation\": [\n"
        "    {\"name\": \"kurz\", \"limits\": [[\"1\", 0.0], [\"6\", 0.5]]}\n"
        "  ]\n"
        "}";
    std::string with_line_ends;
    for (const char c : expected) {
        with_line_ends += c == '\n' ? std::string(TEXT_LINE_END) : std::string(1, c);
    }
    EXPECT_EQ(test::read_file(key_templates_file()), with_line_ends);
}

TEST(KeyPresets, refusedNamesAndKeysSaveNothing) {
    const std::string too_long(MAX_TEXT_LENGTH + 1, 'x');
    for (const std::string& name : std::vector<std::string>{"", "  ", "IHK", "Angepasst",
                                                            "Eigener Schlüssel", too_long}) {
        EXPECT_TRUE(template_name_problem(name, TestKind::Points).has_value()) << name;
        EXPECT_THROW(save_template(name, {"", OWN_KEY, {}}, TestKind::Points), Error) << name;
    }
    EXPECT_EQ(*template_name_problem(too_long, TestKind::Dictation),
              "Der Name der Vorlage ist länger als 300 Zeichen.");
    EXPECT_EQ(template_name_problem("IHK", TestKind::Dictation), std::nullopt);
    EXPECT_EQ(*template_name_problem("Standard", TestKind::Dictation),
              "Der Name „Standard“ gehört einem mitgelieferten Schlüssel.");
    PercentageKey flat = OWN_KEY;
    flat[2] = flat[3];
    EXPECT_THROW(save_template("flach", {"", flat, {}}, TestKind::Points), Error);
    EXPECT_FALSE(std::filesystem::exists(key_templates_file()));
}

TEST(KeyPresets, keyProblemsFollowTheKeyDialogs) {
    struct Case {
        TestKind kind;
        PercentageKey percentages;
        ErrorLimits limits;
        std::optional<std::string> problem;
    };
    const ErrorLimits equal_neighbours = {{"1", 0.0}, {"1-", 0.0}, {"2", 1.0}};
    const Case cases[] = {
        {TestKind::Points, OWN_KEY, {}, std::nullopt},
        {TestKind::Points, {{1, 90.0}, {2, 90.0}, {3, 70.0}, {4, 50.0}, {5, 25.0}, {6, 0.0}}, {},
         "Grenzen müssen fallend sein (1 > 2 > 3 ...)."},
        {TestKind::Points, {{1, 90.0}, {2, 80.0}}, {}, "Bitte gültige Zahlen eingeben."},
        {TestKind::Dictation, {}, equal_neighbours, std::nullopt},
        {TestKind::Dictation, {}, {{"1", 1.0}, {"2", 0.5}},
         "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …)."},
        {TestKind::Dictation, {}, {{"1", std::numeric_limits<double>::infinity()}},
         "Bitte gültige Zahlen eingeben (z. B. 1.5)."},
        {TestKind::Dictation, {}, {}, "Es sind keine Notengrenzen festgelegt."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_problem({"", c.percentages, c.limits}, c.kind), c.problem);
    }
}

TEST(KeyPresets, damagedTemplatesFileGivesNoTemplatesAndIsKeptWhenSaving) {
    const std::string damaged = "{\"format\": 1, \"points\": [{\"name\": \"kaputt\"";
    test::write_file(key_templates_file(), damaged);
    EXPECT_EQ(key_presets(TestKind::Points).size(), 4u);
    EXPECT_FALSE(template_exists("kaputt", TestKind::Points));
    EXPECT_EQ(test::read_file(key_templates_file()), damaged);

    const std::optional<std::filesystem::path> kept =
        save_template("neu", {"", OWN_KEY, {}}, TestKind::Points);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(path_to_utf8(kept->filename()), "schluesselvorlagen (beschädigt).json");
    EXPECT_EQ(test::read_file(*kept), damaged);
    EXPECT_EQ(names_of(key_presets(TestKind::Points)).back(), "neu");
}

// A name twice: the first "points" alone would be read, and the next template saved would
// rewrite the file without the second one's. A name too long for the key's drop-down could
// never be the name of a class test's key.
TEST(KeyPresets, templatesFileWithANameTwiceOrTooLongIsDamagedAndKeptWhenSaving) {
    const std::string key = "\"percentages\": {\"1\": 95, \"2\": 85, \"3\": 70, \"4\": 50, "
                            "\"5\": 25, \"6\": 0}";
    const std::string files[] = {
        "{\"format\": 1, \"points\": [], \"dictation\": [], \"points\": [{\"name\": \"alt\", " +
            key + "}]}",
        "{\"format\": 1, \"points\": [{\"name\": \"" + std::string(MAX_TEXT_LENGTH + 1, 'x') +
            "\", " + key + "}], \"dictation\": []}",
    };
    for (const std::string& damaged : files) {
        test::write_file(key_templates_file(), damaged);
        EXPECT_EQ(key_presets(TestKind::Points).size(), 4u) << damaged;
        const std::optional<std::filesystem::path> kept =
            save_template("neu", {"", OWN_KEY, {}}, TestKind::Points);
        ASSERT_TRUE(kept.has_value()) << damaged;
        EXPECT_EQ(test::read_file(*kept), damaged);
    }
}

TEST(KeyPresets, failedWriteKeepsTheOldTemplates) {
    save_template("alt", {"", OWN_KEY, {}}, TestKind::Points);
    const std::string before = test::read_file(key_templates_file());
    test_hooks::fail_write_to(key_templates_file());
    EXPECT_THROW(save_template("neu", {"", OWN_KEY, {}}, TestKind::Points), Error);
    EXPECT_EQ(test::read_file(key_templates_file()), before);
}

}  // namespace
}  // namespace zensomat
