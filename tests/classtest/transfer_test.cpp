#include <gtest/gtest.h>

#include "classtest/transfer.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "storage/settings.hpp"
#include "tests/storage/result_log_test.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

class Transfer : public ResultLogTest {
protected:
    void SetUp() override {
        ResultLogTest::SetUp();
        set_clock([] { return TimeStamp{2026, 12, 16, 10, 5, 3}; });
    }

    static ClassTest class_of(TestKind kind, std::string subject,
                              const std::vector<std::pair<std::string, std::string>>& rows) {
        ClassTest test;
        test.head.kind = kind;
        test.head.subject = std::move(subject);
        test.key = {"Standard", default_percentage_key(), default_error_limits()};
        for (const auto& [name, result] : rows) {
            test.pupils.push_back({name, result, false, "", next_entry_number(test)});
        }
        return test;
    }
};

// The rows a single calculation of each pupil would have written, in table order; absent
// pupils and those without a valid result stay out.
TEST_F(Transfer, pointsRowsAreThoseOfSingleCalculations) {
    ClassTest test = class_of(TestKind::Points, " Bruchrechnen ",
                              {{"Jürgen", "47,5"},
                               {" ", "12"},
                               {"Anna", ""},
                               {"Ben", "3"},
                               {"Carl", "12,3"},
                               {"Meier; Anna", "0"}});
    test.pupils[3].absent = true;
    const TransferOutcome outcome = transfer_to_result_logs(test, settings);
    EXPECT_EQ(outcome.rows_written, 3);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(test::read_file(points_log()),
              "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
              "16.12.2026 10:05;Jürgen;Bruchrechnen;47.5;2+;gut (2+)\r\n"
              "16.12.2026 10:05;-;Bruchrechnen;12.0;5-;mangelhaft (5-)\r\n"
              "16.12.2026 10:05;\"Meier; Anna\";Bruchrechnen;0.0;6;ungenügend (6)\r\n");
    EXPECT_FALSE(std::filesystem::exists(dictation_log()));
}

TEST_F(Transfer, dictationRowsNameTheKindOfDictation) {
    ClassTest test = class_of(TestKind::Dictation, "", {{"Anna", "2,5"}, {"Ben", "0"}});
    test.head.dictation_kind = "Hördiktat";
    EXPECT_EQ(transfer_to_result_logs(test, settings).rows_written, 2);
    EXPECT_EQ(test::read_file(dictation_log()),
              "Datum;Name;Diktat-Thema;Art;Fehler;Note;Beschreibung\r\n"
              "16.12.2026 10:05;Anna;-;Hördiktat;2.5;2-;gut (2-)\r\n"
              "16.12.2026 10:05;Ben;-;Hördiktat;0.0;1;sehr gut (1)\r\n");
}

// Wherever the disk runs full, the log holds every row of the transfer or none of them,
// so that another try neither loses a result nor writes one twice.
TEST_F(Transfer, diskThatRunsFullLeavesEveryRowOrNone) {
    const ClassTest test = class_of(TestKind::Points, "Mathe",
                                    {{"Anna", "40"}, {"Ben", ""}, {"Carl", "30"}, {"Dora", "20"}});
    const std::string before = "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                               "15.12.2026 09:00;Eva;Mathe;50.0;1;sehr gut (1)\r\n";
    const std::string every_row = before +
                                  "16.12.2026 10:05;Anna;Mathe;40.0;2-;gut (2-)\r\n"
                                  "16.12.2026 10:05;Carl;Mathe;30.0;4;ausreichend (4)\r\n"
                                  "16.12.2026 10:05;Dora;Mathe;20.0;5;mangelhaft (5)\r\n";
    for (const int nth_write : {1, 2, 3}) {
        test::write_file(points_log(), before);
        test_hooks::fail_write_to(points_log(), nth_write);
        const TransferOutcome outcome = transfer_to_result_logs(test, settings);
        test_hooks::clear_write_failures();
        if (outcome.failure.empty()) {
            EXPECT_EQ(outcome.rows_written, 3) << nth_write;
            EXPECT_EQ(test::read_file(points_log()), every_row) << nth_write;
        } else {
            EXPECT_EQ(outcome.rows_written, 0) << nth_write;
            EXPECT_NE(outcome.failure.find("noten_export.csv"), std::string::npos)
                << outcome.failure;
            EXPECT_EQ(test::read_file(points_log()), before) << nth_write;
        }
    }

    test::write_file(test::home() / "Datei", "");
    const TransferOutcome none =
        transfer_to_result_logs(test, Settings(path_to_utf8(test::home() / "Datei"), "/"));
    EXPECT_EQ(none.rows_written, 0);
    EXPECT_NE(none.failure, "");
}

TEST_F(Transfer, tornRowOnTheWayIsSetAsideAndReported) {
    test::write_file(points_log(),
                     "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n15.12.2026 09:00;Ab");
    const TransferOutcome outcome =
        transfer_to_result_logs(class_of(TestKind::Points, "Mathe", {{"Anna", "40"}}), settings);
    EXPECT_EQ(outcome.rows_written, 1);
    ASSERT_EQ(outcome.torn.size(), 1u);
    EXPECT_EQ(outcome.torn[0].log, points_log());
}

}  // namespace
}  // namespace zensomat
