#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "overview/combined_table.hpp"
#include "tests/overview/log_fixtures.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using NameAndDate = std::pair<std::string, std::string>;

struct SortCase {
    const char* what;
    std::vector<NameAndDate> input;     // in the order of the combined table
    std::vector<NameAndDate> expected;  // after sorting
};

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.what; }

class SortCombinedTable : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortCombinedTable, sort_ordersByLowerCasedNameThenTime) {
    std::vector<ResultRow> rows;
    for (const auto& [name, date] : GetParam().input) {
        rows.push_back({date, name, "-", "Diktat", "0.0", "1", "sehr gut (1)"});
    }
    sort_combined_table(rows);
    std::vector<NameAndDate> sorted;
    for (const ResultRow& row : rows) {
        sorted.emplace_back(row.name, row.date);
    }
    EXPECT_EQ(sorted, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortCombinedTable,
    ::testing::Values(
        SortCase{"letters beyond ASCII after z",
                 {{"Ömer", "01.03.2025 10:00"}, {"Émile", "01.03.2025 10:00"},
                  {"Zoe", "01.03.2025 10:00"}, {"emil", "01.03.2025 10:00"}},
                 {{"emil", "01.03.2025 10:00"}, {"Zoe", "01.03.2025 10:00"},
                  {"Émile", "01.03.2025 10:00"}, {"Ömer", "01.03.2025 10:00"}}},
        SortCase{"umlaut capitals share a key",
                 {{"ÄRGER", "02.03.2025 10:00"}, {"ärger", "01.03.2025 10:00"},
                  {"Ärger", "03.03.2025 10:00"}},
                 {{"ärger", "01.03.2025 10:00"}, {"ÄRGER", "02.03.2025 10:00"},
                  {"Ärger", "03.03.2025 10:00"}}},
        SortCase{"capital sharp s lower-cases to ß",
                 {{"GROẞ", "02.03.2025 10:00"}, {"groß", "01.03.2025 10:00"},
                  {"gross", "03.03.2025 10:00"}},
                 {{"gross", "03.03.2025 10:00"}, {"groß", "01.03.2025 10:00"},
                  {"GROẞ", "02.03.2025 10:00"}}},
        SortCase{"dotted capital I keeps its dot",
                 {{"İlker", "01.03.2025 10:00"}, {"Izmir", "01.03.2025 10:00"},
                  {"Ilker", "02.03.2025 10:00"}},
                 {{"Ilker", "02.03.2025 10:00"}, {"Izmir", "01.03.2025 10:00"},
                  {"İlker", "01.03.2025 10:00"}}},
        SortCase{"final sigma",
                 {{"οδοσ", "01.03.2025 10:00"}, {"ΟΔΟΣ", "02.03.2025 10:00"},
                  {"οδος", "03.03.2025 10:00"}},
                 {{"ΟΔΟΣ", "02.03.2025 10:00"}, {"οδος", "03.03.2025 10:00"},
                  {"οδοσ", "01.03.2025 10:00"}}},
        SortCase{"undated first, ties in table order",
                 {{"Ben", "02.03.2025 10:00"}, {"Ben", "7.3.25"}, {"Ben", "01.03.2025 10:00"},
                  {"Ben", "07.03.2025 14:05 "}, {"ben", "01.03.2025 10:00"}},
                 {{"Ben", "7.3.25"}, {"Ben", "07.03.2025 14:05 "}, {"Ben", "01.03.2025 10:00"},
                  {"ben", "01.03.2025 10:00"}, {"Ben", "02.03.2025 10:00"}}},
        SortCase{"blanks are part of the name",
                 {{"anna", "01.03.2025 10:00"}, {" Zoe", "01.03.2025 10:00"},
                  {"anna ", "01.03.2025 09:00"}},
                 {{" Zoe", "01.03.2025 10:00"}, {"anna", "01.03.2025 10:00"},
                  {"anna ", "01.03.2025 09:00"}}}));

TEST(NameRanks, ranks_equalForNamesThatLowerCaseAlike) {
    std::vector<ResultRow> rows;
    for (const char* name : {"Zoe", "anna", "ÖMER", "Anna", "zoe"}) {
        rows.push_back({"07.03.2025 14:05", name, "-", "Diktat", "1.0", "1", "sehr gut (1)"});
    }
    EXPECT_EQ(name_ranks(rows), (std::vector<std::uint32_t>{1, 0, 2, 0, 1}));
}

TEST(OverviewCsv, write_quotesOnlyWhereNeededAndEndsEveryRowWithCrLf) {
    write_overview_csv(test::result_folders(),
                       {{"01.03.2025 09:00", "Meier; Anna", "Lyrik \"neu\"", "Lernzielkontrolle",
                         "45.0", "2", "gut\n(2)"},
                        {"x", "", "-", "Diktat", "", "", ""}});
    EXPECT_EQ(test::read_file(test::csv_folder() / "gesamt_export.csv"),
              "Datum;Name;Fach/Thema;Art;Punkte/Fehler;Note;Beschreibung\r\n"
              "01.03.2025 09:00;\"Meier; Anna\";\"Lyrik \"\"neu\"\"\";Lernzielkontrolle;45.0;2;"
              "\"gut\n(2)\"\r\n"
              "x;;-;Diktat;;;\r\n");
}

TEST(OverviewCsv, failedWrite_keepsTheEarlierFile) {
    const auto csv = test::csv_folder() / "gesamt_export.csv";
    test::write_file(csv, "alt");
    test_hooks::fail_write_to(csv);
    EXPECT_THROW(write_overview_csv(test::result_folders(),
                                    {{"x", "Anna", "-", "Diktat", "1.0", "1", "sehr gut (1)"}}),
                 Error);
    EXPECT_EQ(test::read_file(csv), "alt");
}

}  // namespace
}  // namespace zensomat
