#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"
#include "tests/storage/result_log_test.hpp"
#include "tests/support/finished_within.hpp"
#ifdef _WIN32
#include "tests/support/held_open.hpp"
#endif
#include "tests/support/special_files.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

class ResultLogs : public ResultLogTest {};

TEST_F(ResultLogs, newPointsLogHoldsHeaderAndRow) {
    append_points_row(settings, {"Schüler A", "Mathe", 47.0, "2+", "gut (2+)"});
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;Schüler A;Mathe;47.0;2+;gut (2+)\r\n");
}

TEST_F(ResultLogs, newDictationLogHoldsHeaderAndRow) {
    append_dictation_row(settings, {"Schüler A", "Frühling", "Hördiktat", 2.5, "2-", "gut (2-)"});
    append_dictation_row(settings, {"-", "-", "klassisches Diktat", 0.0, "1", "sehr gut (1)"});
    EXPECT_EQ(test::read_file(dictation_log()),
              "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
              "07.03.2025 14:05;Schüler A;Frühling;Hördiktat;2.5;2-;gut (2-)\r\n"
              "07.03.2025 14:05;-;-;klassisches Diktat;0.0;1;sehr gut (1)\r\n");
}

TEST_F(ResultLogs, textsWithDelimiterQuoteAndLineBreakComeBackExactly) {
    append_points_row(settings, {"Meier; Anna", "Deutsch \"Lyrik\"", 41.5, "2", "gut (2)"});
    append_dictation_row(settings, {"Zeile\r\nzwei", "", "", 3.0, "3+", "befriedigend (3+)"});
    const auto points = read_points_log(settings);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (ResultRow{"07.03.2025 14:05", "Meier; Anna", "Deutsch \"Lyrik\"",
                                    "Lernzielkontrolle", "41.5", "2", "gut (2)"}));
    const auto dictation = read_dictation_log(settings);
    ASSERT_EQ(dictation.size(), 1u);
    EXPECT_EQ(dictation[0], (ResultRow{"07.03.2025 14:05", "Zeile\r\nzwei", "-", "Diktat", "3.0",
                                     "3+", "befriedigend (3+)"}));
}

// A name from a pasted class list that a spreadsheet would run as a formula lands in the
// log behind an apostrophe and reads back as it was typed; negative points and the "-" of
// an empty name stay as they are.
TEST_F(ResultLogs, textsThatWouldRunAsFormulasAreMarkedAndComeBackExactly) {
    append_points_row(settings, {"=1+1", "-", -2.5, "6", "ungenügend (6)"});
    append_dictation_row(settings, {"'=x", "@Frühling", "Hördiktat", 3.0, "3+",
                                    "befriedigend (3+)"});
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;'=1+1;-;-2.5;6;ungenügend (6)\r\n");
    EXPECT_EQ(test::read_file(dictation_log()),
              "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
              "07.03.2025 14:05;''=x;'@Frühling;Hördiktat;3.0;3+;befriedigend (3+)\r\n");
    EXPECT_EQ(read_points_log(settings),
              (std::vector<ResultRow>{{"07.03.2025 14:05", "=1+1", "-", "Lernzielkontrolle",
                                       "-2.5", "6", "ungenügend (6)"}}));
    EXPECT_EQ(read_dictation_log(settings),
              (std::vector<ResultRow>{{"07.03.2025 14:05", "'=x", "@Frühling", "Hördiktat",
                                       "3.0", "3+", "befriedigend (3+)"}}));
}

// A named pipe in a log's place would hold the program until someone reads it, and a
// device would swallow the row: either is refused at once, and no row counts as written.
TEST_F(ResultLogs, aPipeOrADeviceInTheLogsPlaceIsRefusedAtOnce) {
    std::filesystem::create_directories(csv_dir());
    const std::vector<std::filesystem::path> specials = test::make_special_files(csv_dir(), "");
    for (const std::filesystem::path& special : specials) {
        std::filesystem::rename(special, points_log());
        const std::optional<std::string> failure =
            test::finished_within(std::chrono::seconds(5), [settings = settings] {
                try {
                    append_points_row(settings, {"Anna", "Mathe", 40.0, "2-", "gut (2-)"});
                    return std::string("written");
                } catch (const Error& error) {
                    return std::string(error.what());
                }
            });
        ASSERT_TRUE(failure.has_value()) << path_to_utf8(special) << " held the program";
        EXPECT_TRUE(failure->starts_with("Die Datei „" + path_to_utf8(points_log()) +
                                         "“ kann nicht geöffnet werden"))
            << *failure;
        std::filesystem::remove(points_log());
    }
}

TEST_F(ResultLogs, zeroLengthLogGetsItsHeaderSoNoRowIsLost) {
    test::write_file(points_log(), "");
    append_points_row(settings, {"A", "B", 1.0, "6", "ungenügend (6)"});
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;A;B;1.0;6;ungenügend (6)\r\n");
    EXPECT_EQ(read_points_log(settings).size(), 1u);
}

TEST_F(ResultLogs, rowAfterAnOpenLastLineStartsOnItsOwnLine) {
    test::write_file(points_log(), "Datum;Name;Fach;Punkte;Note;Beschreibung\r\nx;A;M;1.0;6;u");
    append_points_row(settings, {"B", "M", 2.0, "6", "ungenügend (6)"});
    const auto rows = read_points_log(settings);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].description, "u");
    EXPECT_EQ(rows[1].name, "B");
}

TEST_F(ResultLogs, readersSkipShortRowsIgnoreExtraFieldsAndDropTheFirstRow) {
    test::write_file(points_log(),
                     "d;n;f;p;n;b\r\n"          // dropped whatever it holds
                     "\r\n"                     // blank line
                     "1;2;3;4;5\r\n"            // too short
                     "1;Ann;;4;5;6;7;8\r\n");   // extra fields, empty subject
    EXPECT_EQ(read_points_log(settings),
              (std::vector<ResultRow>{{"1", "Ann", "-", "Lernzielkontrolle", "4", "5", "6"}}));

    test::write_file(dictation_log(),
                     "\xEF\xBB\xBF" "Datum;Name\r\n"
                     "1;;T;;5;2+;gut (2+)\r\n"
                     "1;2;3;4;5;6\r\n");        // six fields are too few here
    EXPECT_EQ(read_dictation_log(settings),
              (std::vector<ResultRow>{{"1", "", "T", "Diktat", "5", "2+", "gut (2+)"}}));
}

TEST_F(ResultLogs, headerRemovedByHandCostsTheFirstDataRow) {
    test::write_file(points_log(), "1;A;M;1.0;6;u\r\n2;B;M;1.0;6;u\r\n");
    const auto rows = read_points_log(settings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "B");
}

TEST_F(ResultLogs, missingLogIsEmptyAndItsFolderExistsAfterwards) {
    EXPECT_TRUE(read_points_log(settings).empty());
    EXPECT_TRUE(read_dictation_log(settings).empty());
    EXPECT_TRUE(std::filesystem::is_directory(csv_dir()));
}

TEST_F(ResultLogs, logThatIsNotUtf8IsAFailure) {
    test::write_file(points_log(), "Datum\r\n1;M\xFC;M;1;6;u\r\n");
    EXPECT_THROW(read_points_log(settings), Error);
}

TEST_F(ResultLogs, writeFailuresReachTheCallerAndLeaveNoPartialRow) {
    std::filesystem::create_directories(points_log());  // a folder in place of the log
    EXPECT_THROW(append_points_row(settings, {"A", "B", 1.0, "6", "u"}), Error);

    append_dictation_row(settings, {"A", "B", "C", 1.0, "6", "u"});
    const std::string before = test::read_file(dictation_log());
    test_hooks::fail_write_to(dictation_log());
    EXPECT_THROW(append_dictation_row(settings, {"A", "B", "C", 2.0, "6", "u"}), Error);
    EXPECT_EQ(test::read_file(dictation_log()), before);

    test::write_file(test::home() / "blocker", "x");
    settings = Settings(path_to_utf8(test::home() / "blocker"), path_to_utf8(csv_dir()));
    EXPECT_THROW(append_dictation_row(settings, {"A", "B", "C", 1.0, "6", "u"}), Error);
}

#ifdef _WIN32
// Excel holds a CSV it shows open without sharing it. The row cannot go in then; the
// message names the log and says what to do, and once the teacher has closed it there the
// next row goes in after the old ones.
TEST_F(ResultLogs, aLogHeldOpenByAnotherProgramIsLeftAsItWasAndTheMessageSaysToCloseIt) {
    append_points_row(settings, {"Anna", "Mathe", 40.0, "2-", "gut (2-)"});
    const std::string before = test::read_file(points_log());
    test::HeldOpen excel(points_log());
    EXPECT_EQ(test::error_text_of([&] {
                  append_points_row(settings, {"Ben", "Mathe", 20.0, "4", "ausreichend (4)"});
              }),
              "Die Datei „" + path_to_utf8(points_log()) + "“ kann nicht geöffnet werden: " +
                  test::HELD_OPEN_ADVICE);
    excel.release();
    EXPECT_EQ(test::read_file(points_log()), before);

    append_points_row(settings, {"Ben", "Mathe", 20.0, "4", "ausreichend (4)"});
    EXPECT_EQ(test::read_file(points_log()),
              before + "07.03.2025 14:05;Ben;Mathe;20.0;4;ausreichend (4)\r\n");
}

// A result folder on the school's server, named by its network path (\\server\share\…):
// the logs are made, appended to and read there, and a file there is replaced whole.
TEST_F(ResultLogs, aFolderOnANetworkShareHoldsItsLogs) {
    const char* share = std::getenv("ZENSOMAT_TEST_SHARE");
    if (share == nullptr || *share == '\0') {
        GTEST_SKIP() << "no network share to write to (ZENSOMAT_TEST_SHARE)";
    }
    // Tests that run at once each take a folder of their own on the share.
    const std::filesystem::path folder =
        path_from_utf8(share) /
        path_from_utf8("Klasse 7ä " + path_to_utf8(test::home().filename()));
    const Settings here(path_to_utf8(folder), path_to_utf8(folder));
    append_points_row(here, {"Jürgen Öztürk", "Mathe", 40.0, "2-", "gut (2-)"});
    append_points_row(here, {"Ελένη", "Mathe", 20.0, "4", "ausreichend (4)"});
    const std::vector<ResultRow> rows = read_points_log(here);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "Ελένη");

    write_file_atomically(folder / "gesamt_export.csv", "alt");
    write_file_atomically(folder / "gesamt_export.csv", "neu");
    EXPECT_EQ(test::read_file(folder / "gesamt_export.csv"), "neu");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
#endif

// Result folders named in the teacher's language or another script, and one so deep that
// its logs lie beyond Windows' old limit of 260 characters: every row is found again.
TEST_F(ResultLogs, foldersNamedInAnyScriptOrDeeperThanTheOldPathLimitHoldTheirLogs) {
    const std::filesystem::path long_tail = path_from_utf8(
        "Schuljahr 2026-27 – Deutsch, Mathematik und Sachunterricht/" + std::string(90, 'x') +
        "/" + std::string(90, 'y') + "/Klasse 7ä");
    for (const std::filesystem::path& folder :
         {test::home() / path_from_utf8("Klasse 7ä"),
          test::home() / path_from_utf8("Τμήμα Β΄ – Ελληνικά"), test::home() / long_tail}) {
        const Settings here(path_to_utf8(folder), path_to_utf8(folder));
        append_points_row(here, {"Jürgen Öztürk", "Mathe", 40.0, "2-", "gut (2-)"});
        append_dictation_row(here, {"Ελένη", "Frühling", "Hördiktat", 2.5, "2-", "gut (2-)"});
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / "noten_export.csv"))
            << path_to_utf8(folder);
        const std::vector<ResultRow> points = read_points_log(here);
        const std::vector<ResultRow> dictation = read_dictation_log(here);
        ASSERT_EQ(points.size(), 1u) << path_to_utf8(folder);
        ASSERT_EQ(dictation.size(), 1u) << path_to_utf8(folder);
        EXPECT_EQ(points[0].name, "Jürgen Öztürk");
        EXPECT_EQ(dictation[0].name, "Ελένη");
    }
    EXPECT_GT(path_to_utf8(test::home() / long_tail / "noten_export.csv").size(), 260u);
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST_F(ResultLogs, bothLogsGivePointsRowsFirstEachInFileOrder) {
    append_dictation_row(settings, {"D1", "T", "Hördiktat", 1.0, "2+", "gut (2+)"});
    append_points_row(settings, {"P1", "M", 1.0, "6", "ungenügend (6)"});
    append_dictation_row(settings, {"D2", "T", "", 2.0, "2", "gut (2)"});
    append_points_row(settings, {"P2", "M", 2.0, "6", "ungenügend (6)"});
    std::vector<std::string> names;
    std::vector<TornRow> torn;
    for (const ResultRow& row : read_combined_rows(settings, torn)) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "D1", "D2"}));
    EXPECT_EQ(read_combined_rows(settings, torn).back().kind, "Diktat");
    EXPECT_TRUE(torn.empty());
}

TEST_F(ResultLogs, dictationDistributionCountsTheGradeOfEveryRecordWithSixFields) {
    EXPECT_EQ(read_dictation_distribution(settings), std::nullopt);
    test::write_file(dictation_log(),
                     "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
                     "1;Anna;T;A;1.0;2+;gut (2+)\r\n"
                     "1;Ben;T;A;1.0;2\r\n"        // six fields: counted
                     "1;Cem;T;A;1.0\r\n"          // five: not counted
                     "1;Dana;T;A;1.0;x;?\r\n"     // no digit first: a 6
                     "1;Emil;T;A;1.0;0;?\r\n");   // outside 1 to 6: the total only
    const std::optional<LogDistribution> distribution = read_dictation_distribution(settings);
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->grades.count(2), 2);
    EXPECT_EQ(distribution->grades.count(6), 1);
    EXPECT_EQ(distribution->grades.total(), 4);
    EXPECT_EQ(distribution->torn, std::nullopt);

    test::write_file(dictation_log(), "Datum\r\n1;M\xFC;T;A;1.0;1;sehr gut (1)\r\n");
    EXPECT_THROW(read_dictation_distribution(settings), Error);
}

TEST_F(ResultLogs, bothLogsMissingGiveNothing) {
    std::vector<TornRow> torn;
    EXPECT_TRUE(read_combined_rows(settings, torn).empty());
    EXPECT_TRUE(torn.empty());
}

}  // namespace
}  // namespace zensomat
