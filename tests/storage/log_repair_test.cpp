#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_logs.hpp"
#include "storage/settings.hpp"
#include "tests/storage/result_log_test.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

const std::string HEADER = "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n";
const std::string DICTATION_HEADER = "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n";
// Two complete rows, the second with quoted fields, one of them holding a line break.
const std::string ROWS = HEADER +
                         "06.03.2025 10:00;Anna;Mathe;40.0;2-;gut (2-)\r\n"
                         "06.03.2025 10:01;\"Meier; Ben\";\"Zeile\r\nzwei\";47.0;2+;gut (2+)\r\n";
const std::string NEW_ROW = "07.03.2025 14:05;Neu;Mathe;12.0;5;mangelhaft (5)\r\n";
const ResultRow NEW_UNIFIED{"07.03.2025 14:05", "Neu", "Mathe", "Lernzielkontrolle",
                             "12.0", "5", "mangelhaft (5)"};
const std::string SIDE_FILE = "noten_export.csv.unvollstaendige-zeile-2025-03-07_14-05-03.txt";

class LogRepair : public ResultLogTest {
protected:
    // Every file in the CSV folder but the two logs.
    static std::vector<std::string> files_beside_the_logs() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(csv_dir())) {
            const std::string name = path_to_utf8(entry.path().filename());
            if (name != "noten_export.csv" && name != "diktat_export.csv") {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

struct TornCase {
    const char* name;
    std::string kept;   // what stays in the log
    std::string torn;   // what moves into the file beside it; empty when nothing is torn
    std::string lead_in;  // what the writer puts between the kept bytes and the new row
    std::vector<std::string> names;  // the rows that read back afterwards, the new one last
};

void PrintTo(const TornCase& c, std::ostream* out) { *out << c.name; }

class TornLogs : public LogRepair, public ::testing::WithParamInterface<TornCase> {};

TEST_P(TornLogs, appendedRowReadsBackLastAndTheTornRowIsKeptBesideTheLog) {
    const TornCase& c = GetParam();
    test::write_file(points_log(), c.kept + c.torn);
    const std::vector<ResultRow> before = read_points_log(settings);

    const std::optional<TornRow> torn = append_points_row(settings, {"Neu", "Mathe", 12.0, "5",
                                                           "mangelhaft (5)"});

    EXPECT_EQ(test::read_file(points_log()), c.kept + c.lead_in + NEW_ROW);
    const std::vector<ResultRow> rows = read_points_log(settings);
    std::vector<std::string> names;
    for (const ResultRow& row : rows) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, c.names);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), NEW_UNIFIED);
    EXPECT_EQ(std::vector<ResultRow>(rows.begin(), rows.end() - 1), before);

    if (c.torn.empty()) {
        EXPECT_FALSE(torn);
        EXPECT_TRUE(files_beside_the_logs().empty());
        return;
    }
    ASSERT_TRUE(torn);
    EXPECT_EQ(torn->log, points_log());
    EXPECT_EQ(torn->kept_in, csv_dir() / SIDE_FILE);
    EXPECT_EQ(files_beside_the_logs(), std::vector<std::string>{SIDE_FILE});
    EXPECT_EQ(test::read_file(torn->kept_in), c.torn);
}

const std::string JAN = "07.03.2025 09:00;Jan;Mathe;30.0;4;ausreichend (4)";

INSTANTIATE_TEST_SUITE_P(
    Cases, TornLogs,
    ::testing::Values(
        TornCase{"cutInsideQuotes", ROWS, "07.03.2025 09:00;\"Müller; Li", "",
                 {"Anna", "Meier; Ben", "Neu"}},
        TornCase{"cutInsideQuotesAfterALineBreak", ROWS, "07.03.2025 09:00;Li;\"Zeile\r\n", "",
                 {"Anna", "Meier; Ben", "Neu"}},
        TornCase{"cutInsideACharacterOfTheLastField", ROWS,
                 "07.03.2025 09:00;Jürgen;Mathe;12.0;6;ungen\xC3", "",
                 {"Anna", "Meier; Ben", "Neu"}},
        TornCase{"cutInsideAFourByteCharacter", ROWS, "07.03.2025 09:00;\xF0\x9F\x98", "",
                 {"Anna", "Meier; Ben", "Neu"}},
        TornCase{"cutWithTooFewFields", ROWS, "07.03.2025 09:00;Jan;Ma", "",
                 {"Anna", "Meier; Ben", "Neu"}},
        TornCase{"cutInsideTheHeader", "", "Datum;Na", HEADER, {"Neu"}},
        TornCase{"cutBetweenCrAndLf", ROWS + JAN + "\r", "", "\n",
                 {"Anna", "Meier; Ben", "Jan", "Neu"}},
        TornCase{"completeRowWithoutLineEnd", ROWS + JAN, "", "\r\n",
                 {"Anna", "Meier; Ben", "Jan", "Neu"}},
        TornCase{"completeQuotedRowWithoutLineEnd", ROWS + JAN + ";\"x;y\"", "", "\r\n",
                 {"Anna", "Meier; Ben", "Jan", "Neu"}},
        TornCase{"headerWithoutLineEnd", "Datum;Name;Fach;Punkte;Note;Beschreibung", "", "\r\n",
                 {"Neu"}},
        TornCase{"headerOnly", HEADER, "", "", {"Neu"}},
        TornCase{"emptyFile", "", "", HEADER, {"Neu"}}),
    [](const ::testing::TestParamInfo<TornCase>& test) { return std::string(test.param.name); });

TEST_F(LogRepair, aSecondTornRowNeverOverwritesTheFirst) {
    test::write_file(points_log(), ROWS + "erste");
    append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
    test::write_file(points_log(), ROWS + "zweite");
    const std::optional<TornRow> second =
        append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
    const std::string again =
        "noten_export.csv.unvollstaendige-zeile-2025-03-07_14-05-03-2.txt";
    EXPECT_EQ(files_beside_the_logs(), (std::vector<std::string>{again, SIDE_FILE}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kept_in, csv_dir() / again);
    EXPECT_EQ(test::read_file(csv_dir() / SIDE_FILE), "erste");
    EXPECT_EQ(test::read_file(csv_dir() / again), "zweite");
}

// Mode bits exist on POSIX only; on Windows a file's readers follow the ACL of its folder.
#ifndef _WIN32
// Logs and what is set aside from them hold pupils' names and grades: new files of them are
// for their owner's eyes.
TEST_F(LogRepair, newLogsAndTheSideFileOfATornRowAreForTheirOwnerOnly) {
    append_dictation_row(settings, {"Anna", "Herbst", "Hördiktat", 2.5, "2-", "gut (2-)"});
    test::write_file(points_log(), ROWS + "07.03.2025 09:00;Jan;Ma");
    const std::optional<TornRow> torn =
        append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
    ASSERT_TRUE(torn);
    std::filesystem::remove(points_log());
    append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
    for (const auto& file : {dictation_log(), points_log(), torn->kept_in}) {
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
}
#endif

// Through the write seam, whose failing write lets half of its bytes out first.
TEST_F(LogRepair, failedAppendLeavesTheLogAsLongAsItWas) {
    struct Case {
        const char* name;
        bool side_file_fails;
        std::string torn;
        std::string log_after;
        bool set_aside;
    };
    const std::string torn = "07.03.2025 09:00;\"Müller; Li";
    const Case cases[] = {
        {"plain append", false, "", ROWS, false},
        {"the torn row's file fails", true, torn, ROWS + torn, false},
        {"the append after setting aside fails", false, torn, ROWS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(csv_dir());
        test::write_file(points_log(), ROWS + c.torn);
        test_hooks::fail_write_to(c.side_file_fails ? csv_dir() / SIDE_FILE : points_log());
        try {
            append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
            ADD_FAILURE() << "the append succeeded";
        } catch (const Error& failure) {
            const std::string text = failure.what();
            EXPECT_NE(text.find("kann nicht geschrieben werden"), std::string::npos);
            // The teacher has no other chance to hear where the torn row went.
            EXPECT_EQ(text.find("unverändert aufbewahrt in:\n" + path_to_utf8(csv_dir() / SIDE_FILE)) !=
                          std::string::npos,
                      c.set_aside)
                << text;
        }
        test_hooks::clear_write_failures();
        EXPECT_EQ(test::read_file(points_log()), c.log_after);
        EXPECT_EQ(files_beside_the_logs(),
                  c.set_aside ? std::vector<std::string>{SIDE_FILE} : std::vector<std::string>{});

        // The next row lands after the last intact row.
        append_points_row(settings, {"Neu", "Mathe", 12.0, "5", "mangelhaft (5)"});
        EXPECT_EQ(read_points_log(settings).back(), NEW_UNIFIED);
        EXPECT_EQ(read_points_log(settings).size(), 3u);
    }
}

TEST_F(LogRepair, overviewReadingSetsTornRowsAsideAndReadsEveryCompleteRow) {
    // Torn inside a character, as a crash during a long name leaves it: no reason to call
    // the whole log "not UTF-8".
    const std::string points_torn = "07.03.2025 09:00;Gro\xC3";
    const std::string dictation_sound =
        DICTATION_HEADER + "06.03.2025 10:00;Anna;Herbst;Hördiktat;2.5;2-;gut (2-)\r\n";
    const std::string dictation_torn = "07.03.2025 09:00;Ben;Herbst;Laufdiktat;1.0;2+";
    test::write_file(points_log(), ROWS + points_torn);
    test::write_file(dictation_log(), dictation_sound + dictation_torn);

    std::vector<TornRow> torn;
    const std::vector<ResultRow> rows = read_combined_rows(settings, torn);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "Meier; Ben");
    EXPECT_EQ(rows[2].name, "Anna");
    ASSERT_EQ(torn.size(), 2u);
    EXPECT_EQ(torn[0].log, points_log());
    EXPECT_EQ(torn[1].log, dictation_log());
    EXPECT_EQ(test::read_file(torn[0].kept_in), points_torn);
    EXPECT_EQ(test::read_file(torn[1].kept_in), dictation_torn);
    EXPECT_EQ(test::read_file(points_log()), ROWS);
    EXPECT_EQ(test::read_file(dictation_log()), dictation_sound);

    // Told once: the logs are intact now.
    torn.clear();
    EXPECT_EQ(read_combined_rows(settings, torn).size(), 3u);
    EXPECT_TRUE(torn.empty());
}

TEST_F(LogRepair, distributionReadingSetsATornRowAside) {
    const std::string intact = DICTATION_HEADER + "06.03.2025 10:00;Anna;Herbst;;2.5;2-;gut (2-)\r\n";
    test::write_file(dictation_log(), intact + "07.03.2025 09:00;\"Ben");
    const std::optional<LogDistribution> distribution = read_dictation_distribution(settings);
    ASSERT_TRUE(distribution);
    EXPECT_EQ(distribution->grades.count(2), 1);
    EXPECT_EQ(distribution->grades.total(), 1);
    ASSERT_TRUE(distribution->torn);
    EXPECT_EQ(test::read_file(distribution->torn->kept_in), "07.03.2025 09:00;\"Ben");
    EXPECT_EQ(test::read_file(dictation_log()), intact);
}

TEST_F(LogRepair, logInAnotherEncodingIsStillRefusedAndLeftAsItIs) {
    const std::string latin1 = HEADER + "06.03.2025 10:00;J\xFCrgen;Mathe;40.0;2-;gut (2-)\r\n" +
                               "07.03.2025 09:00;Jan;Ma";
    test::write_file(points_log(), latin1);
    std::vector<TornRow> torn;
    try {
        read_combined_rows(settings, torn);
        ADD_FAILURE() << "a Latin-1 log was read";
    } catch (const Error& failure) {
        EXPECT_NE(std::string(failure.what()).find("ist nicht in UTF-8 gespeichert"),
                  std::string::npos);
    }
    EXPECT_TRUE(torn.empty());
    EXPECT_EQ(test::read_file(points_log()), latin1);
    EXPECT_TRUE(files_beside_the_logs().empty());
}

TEST(SoundLength, aTornRowIsTheUnendedRestOnly) {
    EXPECT_EQ(intact_length("a;b\r\nc", 2), 5u);            // too few fields
    EXPECT_EQ(intact_length("a;b\r\nc;d", 2), 8u);          // complete, line end missing
    EXPECT_EQ(intact_length("a;b\r\n\"c\r\nd;e", 2), 5u);   // the line end lies inside quotes
    EXPECT_EQ(intact_length("a;b\r\nc\"\r\nd;e", 2), 12u);  // a quote inside a bare field is plain
    EXPECT_EQ(intact_length("a;b\r\nc;\xE2\x82", 2), 5u);   // cut inside "€"
    EXPECT_EQ(intact_length("a;b\r\nc;\xE2\x82\xAC", 2), 10u);
    EXPECT_EQ(intact_length("a;b\r\nc;\xFC", 2), 8u);       // Latin-1 "ü" is left to the UTF-8 check
}

}  // namespace
}  // namespace zensomat
