#include <gtest/gtest.h>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

class ResultLogs : public ::testing::Test {
protected:
    void SetUp() override {
        set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
        APP_CONFIG().set("paths", "csv_dir", path_to_utf8(csv_dir()));
    }
    static std::filesystem::path csv_dir() { return test::home() / "Noten"; }
    static std::filesystem::path noten_log() { return csv_dir() / "noten_export.csv"; }
    static std::filesystem::path diktat_log() { return csv_dir() / "diktat_export.csv"; }
};

TEST_F(ResultLogs, newPointsLogHoldsHeaderAndRow) {
    schreibe_csv_zeile("Schüler A", "Mathe", 47.0, "2+", "gut (2+)");
    EXPECT_EQ(test::read_file(noten_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;Schüler A;Mathe;47.0;2+;gut (2+)\r\n");
}

TEST_F(ResultLogs, newDictationLogHoldsHeaderAndRow) {
    diktat_csv_zeile("Schüler A", "Frühling", "Hördiktat", 2.5, "2-", "gut (2-)");
    diktat_csv_zeile("-", "-", "klassisches Diktat", 0.0, "1", "sehr gut (1)");
    EXPECT_EQ(test::read_file(diktat_log()),
              "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
              "07.03.2025 14:05;Schüler A;Frühling;Hördiktat;2.5;2-;gut (2-)\r\n"
              "07.03.2025 14:05;-;-;klassisches Diktat;0.0;1;sehr gut (1)\r\n");
}

TEST_F(ResultLogs, textsWithDelimiterQuoteAndLineBreakComeBackExactly) {
    schreibe_csv_zeile("Meier; Anna", "Deutsch \"Lyrik\"", 41.5, "2", "gut (2)");
    diktat_csv_zeile("Zeile\r\nzwei", "", "", 3.0, "3+", "befriedigend (3+)");
    const auto noten = _read_noten_csv_rows();
    ASSERT_EQ(noten.size(), 1u);
    EXPECT_EQ(noten[0], (UnifiedRow{"07.03.2025 14:05", "Meier; Anna", "Deutsch \"Lyrik\"",
                                    "Lernzielkontrolle", "41.5", "2", "gut (2)"}));
    const auto diktat = _read_diktat_csv_rows();
    ASSERT_EQ(diktat.size(), 1u);
    EXPECT_EQ(diktat[0], (UnifiedRow{"07.03.2025 14:05", "Zeile\r\nzwei", "-", "Diktat", "3.0",
                                     "3+", "befriedigend (3+)"}));
}

TEST_F(ResultLogs, zeroLengthLogGetsItsHeaderSoNoRowIsLost) {
    test::write_file(noten_log(), "");
    schreibe_csv_zeile("A", "B", 1.0, "6", "ungenügend (6)");
    EXPECT_EQ(test::read_file(noten_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "07.03.2025 14:05;A;B;1.0;6;ungenügend (6)\r\n");
    EXPECT_EQ(_read_noten_csv_rows().size(), 1u);
}

TEST_F(ResultLogs, rowAfterAnOpenLastLineStartsOnItsOwnLine) {
    test::write_file(noten_log(), "Datum;Name;Fach;Punkte;Note;Beschreibung\r\nx;A;M;1.0;6;u");
    schreibe_csv_zeile("B", "M", 2.0, "6", "ungenügend (6)");
    const auto rows = _read_noten_csv_rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].beschreibung, "u");
    EXPECT_EQ(rows[1].name, "B");
}

TEST_F(ResultLogs, readersSkipShortRowsIgnoreExtraFieldsAndDropTheFirstRow) {
    test::write_file(noten_log(),
                     "d;n;f;p;n;b\r\n"          // dropped whatever it holds
                     "\r\n"                     // blank line
                     "1;2;3;4;5\r\n"            // too short
                     "1;Ann;;4;5;6;7;8\r\n");   // extra fields, empty subject
    EXPECT_EQ(_read_noten_csv_rows(),
              (std::vector<UnifiedRow>{{"1", "Ann", "-", "Lernzielkontrolle", "4", "5", "6"}}));

    test::write_file(diktat_log(),
                     "\xEF\xBB\xBF" "Datum;Name\r\n"
                     "1;;T;;5;2+;gut (2+)\r\n"
                     "1;2;3;4;5;6\r\n");        // six fields are too few here
    EXPECT_EQ(_read_diktat_csv_rows(),
              (std::vector<UnifiedRow>{{"1", "", "T", "Diktat", "5", "2+", "gut (2+)"}}));
}

TEST_F(ResultLogs, headerRemovedByHandCostsTheFirstDataRow) {
    test::write_file(noten_log(), "1;A;M;1.0;6;u\r\n2;B;M;1.0;6;u\r\n");
    const auto rows = _read_noten_csv_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "B");
}

TEST_F(ResultLogs, missingLogIsEmptyAndItsFolderExistsAfterwards) {
    EXPECT_TRUE(_read_noten_csv_rows().empty());
    EXPECT_TRUE(_read_diktat_csv_rows().empty());
    EXPECT_TRUE(std::filesystem::is_directory(csv_dir()));
}

TEST_F(ResultLogs, logThatIsNotUtf8IsAFailure) {
    test::write_file(noten_log(), "Datum\r\n1;M\xFC;M;1;6;u\r\n");
    EXPECT_THROW(_read_noten_csv_rows(), Error);
}

TEST_F(ResultLogs, writeFailuresReachTheCallerAndLeaveNoPartialRow) {
    std::filesystem::create_directories(noten_log());  // a folder in place of the log
    EXPECT_THROW(schreibe_csv_zeile("A", "B", 1.0, "6", "u"), Error);

    diktat_csv_zeile("A", "B", "C", 1.0, "6", "u");
    const std::string before = test::read_file(diktat_log());
    test_hooks::fail_write_to(diktat_log());
    EXPECT_THROW(diktat_csv_zeile("A", "B", "C", 2.0, "6", "u"), Error);
    EXPECT_EQ(test::read_file(diktat_log()), before);

    test::write_file(test::home() / "blocker", "x");
    APP_CONFIG().set("paths", "csv_dir", path_to_utf8(test::home() / "blocker"));
    EXPECT_THROW(diktat_csv_zeile("A", "B", "C", 1.0, "6", "u"), Error);
}

}  // namespace
}  // namespace zensomat

namespace zensomat {
namespace {

TEST_F(ResultLogs, bothLogsGivePointsRowsFirstEachInFileOrder) {
    diktat_csv_zeile("D1", "T", "Hördiktat", 1.0, "2+", "gut (2+)");
    schreibe_csv_zeile("P1", "M", 1.0, "6", "ungenügend (6)");
    diktat_csv_zeile("D2", "T", "", 2.0, "2", "gut (2)");
    schreibe_csv_zeile("P2", "M", 2.0, "6", "ungenügend (6)");
    std::vector<std::string> names;
    std::vector<TornRow> torn;
    for (const UnifiedRow& row : read_both_logs(torn)) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"P1", "P2", "D1", "D2"}));
    EXPECT_EQ(read_both_logs(torn).back().art, "Diktat");
    EXPECT_TRUE(torn.empty());
}

TEST_F(ResultLogs, bothLogsMissingGiveNothing) {
    std::vector<TornRow> torn;
    EXPECT_TRUE(read_both_logs(torn).empty());
    EXPECT_TRUE(torn.empty());
}

}  // namespace
}  // namespace zensomat
