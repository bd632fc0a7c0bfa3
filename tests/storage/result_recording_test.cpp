#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.hpp"
#include "grading/dictation.hpp"
#include "grading/points.hpp"
#include "storage/result_recording.hpp"
#include "tests/storage/result_log_test.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

class ResultRecording : public ResultLogTest {};

TEST_F(ResultRecording, pointsRowsCarryTheGradeAndADashForEmptyTexts) {
    struct Case {
        PointsInputs inputs;
        const char* row;
    };
    const Case cases[] = {
        {{" Schüler A ", "Mathe", 50.0, 47.0}, "Schüler A;Mathe;47.0;2+;gut (2+)"},
        {{"", " \t", 50.0, 42.5}, "-;-;42.5;2;gut (2)"},
        {{"Ben", "", 20.0, 25.0}, "Ben;-;25.0;1;sehr gut (1)"},
        {{"Cem", "Mathe", 50.0, 12.0}, "Cem;Mathe;12.0;5-;mangelhaft (5-)"},
    };
    std::string expected = "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n";
    for (const Case& c : cases) {
        const GradedPoints graded = grade_points(c.inputs, default_percentage_key());
        EXPECT_EQ(record(settings, graded), std::nullopt);
        expected += "07.03.2025 14:05;" + std::string(c.row) + "\r\n";
    }
    EXPECT_EQ(test::read_file(points_log()), expected);
}

TEST_F(ResultRecording, dictationRowsKeepTheKindAsChosenAndRefuseNegativeCounts) {
    struct Case {
        DictationInputs inputs;
        const char* row;
    };
    const Case cases[] = {
        {{"", "", "klassisches Diktat", 2.5}, "-;-;klassisches Diktat;2.5;2-;gut (2-)"},
        {{" Anna ", "Frühling ", " anderes ", 0.0}, "Anna;Frühling; anderes ;0.0;1;sehr gut (1)"},
        {{"Ben", "Herbst", "Hördiktat", 17.0}, "Ben;Herbst;Hördiktat;17.0;6;ungenügend (6)"},
    };
    std::string expected = "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n";
    for (const Case& c : cases) {
        record(settings, grade_dictation(c.inputs, default_error_limits()));
        expected += "07.03.2025 14:05;" + std::string(c.row) + "\r\n";
    }
    EXPECT_EQ(test::read_file(dictation_log()), expected);
    EXPECT_THROW(grade_dictation({"Cem", "Herbst", "Hördiktat", -0.5}, default_error_limits()),
                 Error);
}

// The views show and count the grade before its row goes out; a failed append must not
// take it back.
TEST_F(ResultRecording, failedAppendReachesTheCallerWithTheGradeStillKnown) {
    std::filesystem::create_directories(points_log());  // a folder where the log should be
    const GradedPoints graded = grade_points({"Anna", "Mathe", 50.0, 40.0},
                                             default_percentage_key());
    try {
        record(settings, graded);
        FAIL() << "a row went into a folder";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("noten_export.csv"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(graded.grade, "2-");
    EXPECT_EQ(graded.description, "gut (2-)");
}

}  // namespace
}  // namespace zensomat
