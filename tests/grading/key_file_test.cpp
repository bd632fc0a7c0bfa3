#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>
#include <limits>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "grading/error_limits_file.hpp"
#include "grading/json_key_file.hpp"
#include "grading/percentage_key_file.hpp"
#include "tests/support/temp_home.hpp"
#ifdef _WIN32
#include "tests/support/held_open.hpp"
#endif

namespace zensomat {
namespace {

// The files are written with the platform's line end; fixtures use LF.
std::string with_platform_line_ends(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += TEXT_LINE_END;
        } else {
            out += c;
        }
    }
    return out;
}

TEST(PercentageKeyFile, defaultKeyIsSavedByteForByte) {
    save_percentage_key(default_percentage_key());
    EXPECT_EQ(test::read_file(percentage_key_file()), with_platform_line_ends(R"({
  "1": 98.0,
  "2": 80.0,
  "3": 65.0,
  "4": 48.0,
  "5": 21.0,
  "6": 0.0
})"));
}

TEST(PercentageKeyFile, savedKeyLoadsBack) {
    PercentageKey key = {{1, 95.5}, {2, 80.25}, {3, 60.0}, {4, 45.0}, {5, 20.0}, {6, -1.0}};
    save_percentage_key(key);
    EXPECT_EQ(load_percentage_key(), key);
}

struct KeyFileCase {
    const char* name;
    const char* text;
    bool loads;  // false: the default key comes back
};

TEST(PercentageKeyFile, loadsOnlyValidKeys) {
    const KeyFileCase cases[] = {
        {"other order", R"({"6": 0, "5": 20, "4": 40, "3": 60, "2": 80, "1": 95})", true},
        {"extra member", R"({"1": 95, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0, "7": -5})", true},
        {"string value", R"({"1": "95", "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", true},
        {"padded name", R"({" 1 ": 95, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", true},
        {"equal neighbours", R"({"1": 95, "2": 80, "3": 80, "4": 40, "5": 20, "6": 0})", false},
        {"missing grade", R"({"1": 95, "2": 80, "3": 60, "4": 40, "5": 20})", false},
        {"null value", R"({"1": null, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", false},
        {"comma in string", R"({"1": "95,5", "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", false},
        {"name no number", R"({"eins": 95, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", false},
        {"name with point", R"({"1.0": 95, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0})", false},
        {"byte-order mark", "\xEF\xBB\xBF{\"1\": 95, \"2\": 80, \"3\": 60, \"4\": 40, \"5\": 20, \"6\": 0}",
         false},
        {"array", "[1, 2]", false},
        {"not json", "1: 95", false},
        {"trailing text", R"({"1": 95, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0} x)", false},
    };
    for (const auto& c : cases) {
        test::write_file(percentage_key_file(), c.text);
        const PercentageKey key = load_percentage_key();
        if (c.loads) {
            EXPECT_NE(key, default_percentage_key()) << c.name;
            EXPECT_TRUE(is_strictly_falling(key)) << c.name;
        } else {
            EXPECT_EQ(key, default_percentage_key()) << c.name;
        }
    }
}

TEST(PercentageKeyFile, repeatedNameTakesTheLaterValue) {
    test::write_file(percentage_key_file(),
                     R"({"1": 50, "2": 80, "3": 60, "4": 40, "5": 20, "6": 0, "1": 97})");
    EXPECT_EQ(load_percentage_key().at(1), 97.0);
}

TEST(PercentageKeyFile, missingFileGivesTheDefaultAndCreatesNothing) {
    EXPECT_EQ(load_percentage_key(), default_percentage_key());
    EXPECT_FALSE(std::filesystem::exists(percentage_key_file()));
}

TEST(PercentageKeyFile, saveFailureReachesTheCallerAndKeepsTheFile) {
    test::write_file(percentage_key_file(), "keep");
    test_hooks::fail_write_to(percentage_key_file());
    EXPECT_THROW(save_percentage_key(default_percentage_key()), Error);
    EXPECT_EQ(test::read_file(percentage_key_file()), "keep");
}

#ifdef _WIN32
// A key file that another program holds open without sharing cannot be replaced: the
// message says so, and the old key stays whole until the teacher closes it there.
TEST(KeyFiles, aKeyFileHeldOpenByAnotherProgramKeepsItsKeyAndTheMessageSaysToCloseIt) {
    const std::vector<std::pair<std::filesystem::path, std::function<void()>>> keys = {
        {percentage_key_file(), [] { save_percentage_key(default_percentage_key()); }},
        {error_limits_file(), [] { save_error_limits(default_error_limits()); }},
    };
    for (const auto& [file, save] : keys) {
        test::write_file(file, "keep");
        test::HeldOpen other_program(file);
        const std::string message = test::error_text_of(save);
        EXPECT_NE(message.find(path_to_utf8(file)), std::string::npos) << message;
        EXPECT_NE(message.find(test::HELD_OPEN_ADVICE), std::string::npos) << message;
        other_program.release();
        EXPECT_EQ(test::read_file(file), "keep");
        save();
        EXPECT_NE(test::read_file(file), "keep");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(config_dir()),
                            std::filesystem::directory_iterator()),
              2)
        << "a temporary file was left behind";
}
#endif

TEST(DictationKeyFile, defaultLimitsAreSavedByteForByte) {
    save_error_limits(default_error_limits());
    EXPECT_EQ(test::read_file(error_limits_file()), with_platform_line_ends(R"({
  "1": 0.0,
  "1-": 0.5,
  "2+": 1.0,
  "2": 2.0,
  "2-": 2.5,
  "3+": 3.0,
  "3": 5.5,
  "3-": 6.5,
  "4+": 7.0,
  "4": 9.5,
  "4-": 10.5,
  "5+": 11.5,
  "5": 14.5,
  "5-": 15.5,
  "6": 16.0
})"));
    EXPECT_EQ(load_error_limits(), default_error_limits());
}

TEST(DictationKeyFile, writesEscapesAndReadsThemBack) {
    const ErrorLimits limits = {{"ü\"\\😀", -0.5}, {"\x7f", 1e300}};
    save_error_limits(limits);
    EXPECT_EQ(test::read_file(error_limits_file()),
              with_platform_line_ends("{\n  \"\\u00fc\\\"\\\\\\ud83d\\ude00\": -0.5,\n"
                                      "  \"\\u007f\": 1e+300\n}"));
    EXPECT_EQ(load_error_limits(), limits);
}

TEST(DictationKeyFile, emptyMapIsTwoCharacters) {
    save_error_limits({});
    EXPECT_EQ(test::read_file(error_limits_file()), "{}");
    EXPECT_TRUE(load_error_limits().empty());
}

TEST(DictationKeyFile, keepsTheFileOrderAndConvertsValues) {
    test::write_file(error_limits_file(),
                     R"({"6": 16.0, "2": "2.5", "x": true, "y": false, "2": 3, "1": 0})");
    const ErrorLimits expected = {{"6", 16.0}, {"2", 3.0}, {"x", 1.0}, {"y", 0.0}, {"1", 0.0}};
    EXPECT_EQ(load_error_limits(), expected);
}

TEST(DictationKeyFile, damagedFilesGiveTheDefaults) {
    using namespace std::string_literals;
    const std::string damaged[] = {
        R"({"1": null})",
        R"({"1": "2,5"})",
        R"({"1": [1]})",
        R"({"1": {"a": 1}})",
        "\xEF\xBB\xBF{\"1\": 0}",
        "{\"\xFC\": 0}",   // not UTF-8
        R"({"\udf33": 0})",  // an escaped lone surrogate: no UTF-8 either
        R"({"1": Inf})",
        R"("1")",
        "",
        "{\"1\": 0}\0{"s,
    };
    for (const std::string& text : damaged) {
        test::write_file(error_limits_file(), text);
        EXPECT_EQ(load_error_limits(), default_error_limits()) << text;
    }
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

// No grade can be computed from such a value; with 1 at Infinity a full score would be
// "gut (2-)". A file holding one counts as damaged, and none is ever written.
TEST(KeyFiles, valuesThatAreNotFiniteGiveTheDefaults) {
    struct Case {
        const char* value;
        int grade;  // where a percentage key would otherwise still be falling
    };
    const Case cases[] = {{"Infinity", 1}, {"-Infinity", 6}, {"NaN", 1},      {"1e999", 1},
                          {"-1e999", 6},   {"\"inf\"", 1},  {"\"-nan\"", 6}, {"\"1e999\"", 1}};
    // The default key's figures, each of which the case replaces in turn.
    const char* const falling[] = {"98.0", "80.0", "65.0", "48.0", "21.0", "0.0"};
    for (const auto& c : cases) {
        std::string key = "{";
        for (int grade = 1; grade <= 6; ++grade) {
            key += "\"" + std::to_string(grade) + "\": " +
                   (grade == c.grade ? c.value : falling[grade - 1]) + (grade < 6 ? ", " : "}");
        }
        test::write_file(percentage_key_file(), key);
        EXPECT_EQ(load_percentage_key(), default_percentage_key()) << key;

        const std::string limits = std::string(R"({"1": 0.0, "6": )") + c.value + "}";
        test::write_file(error_limits_file(), limits);
        EXPECT_EQ(load_error_limits(), default_error_limits()) << limits;
    }
}

TEST(KeyFiles, valuesThatAreNotFiniteAreNeverWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    test::write_file(percentage_key_file(), "keep");
    test::write_file(error_limits_file(), "keep");
    for (const double value : {inf, -inf, std::numeric_limits<double>::quiet_NaN()}) {
        PercentageKey key = default_percentage_key();
        key[value < 0 ? 6 : 1] = value;
        EXPECT_THROW(save_percentage_key(key), Error) << value;
        EXPECT_THROW(save_error_limits({{"1", 0.0}, {"6", value}}), Error) << value;
    }
    EXPECT_EQ(test::read_file(percentage_key_file()), "keep");
    EXPECT_EQ(test::read_file(error_limits_file()), "keep");
    try {
        save_error_limits({{"6", inf}});
        ADD_FAILURE() << "written";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     "Der Wert „inf“ für „6“ ist keine endliche Zahl und wird nicht gespeichert.");
    }
}

TEST(DictationKeyFile, limitsThatWouldNotLoadAgainAreNotSaved) {
    std::string name;
    for (int i = 0; i < 200'000; ++i) {
        name += "ä";  // 2 bytes read, 6 bytes written as \u00e4
    }
    test::write_file(error_limits_file(), "{}");
    EXPECT_THROW(save_error_limits({{name, 1.0}}), Error);
    EXPECT_EQ(test::read_file(error_limits_file()), "{}");
}

}  // namespace
}  // namespace zensomat
