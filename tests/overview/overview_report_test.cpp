/*
 * Pins the layout of the report to the point by drawing rows on a recording canvas and comparing
 * pages, baselines, fonts and rules. Most tests build rows in memory with row_of and rows_of; one
 * reads the sample class from its logs and sorts it, so that reading, sorting and drawing are
 * checked together. The numbers follow one scheme: a group's first row stands 34 pt below its
 * title, rows are 14 pt apart, and 8 pt more separate a group from what follows. Coordinates count
 * upwards from the bottom of the page, so lower lines have smaller y values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/time_stamp.hpp"
#include "overview/combined_table.hpp"
#include "overview/overview_report.hpp"
#include "support/recording_canvas.hpp"
#include "tests/overview/log_fixtures.hpp"

namespace zensomat {
namespace {

using Text = support::RecordingCanvas::Text;

constexpr double TOLERANCE = 5e-5;  // the baselines are known to four decimals
constexpr double LEFT = 56.6929;
constexpr double RIGHT = 538.5827;

// The fixed grade 2 counts in the statistics; tests that need other values change the row
// afterwards.
ResultRow row_of(const std::string& name, const std::string& subject,
                  const std::string& date = "07.03.2025 14:05") {
    return {date, name, subject, "Lernzielkontrolle", "45.0", "2", "gut (2)"};
}

std::vector<ResultRow> rows_of(const std::string& name, int count) {
    std::vector<ResultRow> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back(row_of(name, "Probe " + std::to_string(i)));
    }
    return rows;
}

class Report : public ::testing::Test {
protected:
    void draw(const std::vector<ResultRow>& rows) { draw_overview_report(canvas, rows); }

    // Returns the first match in drawing order. Where a second occurrence would be wrong,
    // expect_at is the stricter check.
    std::optional<Text> find(const std::string& text) const {
        for (const Text& drawn : canvas.texts()) {
            if (drawn.text == text) {
                return drawn;
            }
        }
        return std::nullopt;
    }

    // Page and baseline of a text that must be drawn exactly once.
    void expect_at(const std::string& text, int page, double y) const {
        int found = 0;
        for (const Text& drawn : canvas.texts()) {
            if (drawn.text == text) {
                ++found;
                EXPECT_EQ(drawn.page, page) << text;
                EXPECT_NEAR(drawn.y, y, TOLERANCE) << text;
            }
        }
        EXPECT_EQ(found, 1) << text;
    }

    std::vector<std::string> texts_in_font(const std::string& font, double size) const {
        std::vector<std::string> result;
        for (const Text& drawn : canvas.texts()) {
            // The sizes are compared exactly, which works because the expected sizes are whole
            // numbers that a double holds without rounding.
            if (drawn.font == font && drawn.size == size) {
                result.push_back(drawn.text);
            }
        }
        return result;
    }

    // The canvas belongs to one test, since googletest builds a new fixture for each; it would
    // keep collecting if a test drew twice.
    support::RecordingCanvas canvas{PAGE_WIDTH, PAGE_HEIGHT};
};

TEST_F(Report, pageGeometry_isA4FromCentimetres) {
    // One centimetre is 72 / 2.54 = 28.3465 pt: 21 cm give 595.2756, the left margin of 2 cm gives
    // 56.6929, and the right edge at 19 cm gives 538.5827. The first title stands 2 cm and another
    // 28 pt below the top edge.
    EXPECT_NEAR(PAGE_WIDTH, 595.2756, TOLERANCE);
    EXPECT_NEAR(PAGE_HEIGHT, 841.8898, TOLERANCE);
    EXPECT_NEAR(CONTENT_LEFT, LEFT, TOLERANCE);
    EXPECT_NEAR(CONTENT_RIGHT, RIGHT, TOLERANCE);
    EXPECT_NEAR(CURSOR_TOP, 757.1969, TOLERANCE);
}

TEST_F(Report, sixtyRows_continueOnPageTwoWithTheStatisticsBelow) {
    set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 0}; });
    draw(rows_of("Anna", 60));
    ASSERT_EQ(canvas.page_count(), 2);

    const auto title = find("📘 Zensomat – Gesamtübersicht");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font, "Helvetica-Bold");
    EXPECT_EQ(title->size, 16);
    EXPECT_NEAR(title->x, LEFT, TOLERANCE);
    EXPECT_NEAR(title->y, 785.1969, TOLERANCE);
    const auto date = find("07.03.2025 14:05");
    ASSERT_TRUE(date);
    EXPECT_TRUE(date->right_aligned);
    EXPECT_EQ(date->font, "Helvetica");
    EXPECT_EQ(date->size, 9);
    EXPECT_NEAR(date->x, RIGHT, TOLERANCE);
    EXPECT_NEAR(date->y, 787.1969, TOLERANCE);

    expect_at("👤 Anna", 1, 757.1969);
    expect_at("👤 Anna (Fortsetzung)", 2, 757.1969);
    // Row 45 lands at 723.1969 - 14 · 44 = 107.1969, the lowest row position on a page.
    for (int i = 1; i <= 45; ++i) {
        expect_at("Probe " + std::to_string(i), 1, 723.1969 - 14 * (i - 1));
    }
    for (int i = 46; i <= 60; ++i) {
        expect_at("Probe " + std::to_string(i), 2, 723.1969 - 14 * (i - 46));
    }
    // The last row stands at 723.1969 - 14 · 14 = 527.1969; one row step and the gap of 8 lead to
    // 505.1969.
    expect_at("📈 Statistik (gesamt)", 2, 505.1969);

    // Group rule, column headers and their rule on both pages.
    std::vector<double> rule_heights;
    for (const auto& rule : canvas.rules()) {
        rule_heights.push_back(rule.y1);
        EXPECT_EQ(rule.y1, rule.y2);
        EXPECT_NEAR(rule.x1, LEFT, TOLERANCE);
        EXPECT_NEAR(rule.x2, RIGHT, TOLERANCE);
    }
    ASSERT_EQ(rule_heights.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Each page draws the rule under the group title, 8 pt below it, and then the one under
        // the column headers, 2 pt below them. The fifth rule belongs to the statistics title, 10
        // pt below it.
        EXPECT_NEAR(rule_heights[i], i % 2 == 0 ? 749.1969 : 737.1969, TOLERANCE);
    }
    EXPECT_NEAR(rule_heights[4], 495.1969, TOLERANCE);
    int date_headers = 0;
    for (const Text& drawn : canvas.texts()) {
        if (drawn.text == "Datum") {
            ++date_headers;
            EXPECT_NEAR(drawn.y, 739.1969, TOLERANCE);
            EXPECT_EQ(drawn.font, "Helvetica-Bold");
            EXPECT_EQ(drawn.size, 10);
        }
    }
    EXPECT_EQ(date_headers, 2);
}

TEST_F(Report, sampleClass_holdsFourGroupsAndTheStatisticsOnPageOne) {
    const Settings settings = test::result_folders();
    test::write_sample_class_logs();
    std::vector<ResultRow> rows = read_points_log(settings);
    // The points rows go in first. anna has a points row and a dictation row with the same time,
    // and the expected positions have the points row, Mathe, above Ferien.
    for (ResultRow& row : read_dictation_log(settings)) {
        rows.push_back(std::move(row));
    }
    sort_combined_table(rows);
    draw(rows);
    EXPECT_EQ(canvas.page_count(), 1);
    EXPECT_EQ(texts_in_font("Helvetica-Bold", 12),
              (std::vector<std::string>{"👤 anna", "👤 Anna", "👤 Zoe", "👤 Ömer",
                                        "📈 Statistik (gesamt)"}));
    expect_at("👤 anna", 1, 757.1969);
    expect_at("Ferien", 1, 709.1969);
    // anna's two rows end at 709.1969, and 14 + 8 below that the next title begins at 687.1969. A
    // group with one row takes 34 + 14 + 8 = 56 pt, hence the title of Zoe at 631.1969 and that of
    // Ömer at 575.1969.
    expect_at("👤 Anna", 1, 687.1969);
    expect_at("Herbst", 1, 653.1969);
    expect_at("👤 Zoe", 1, 631.1969);
    expect_at("👤 Ömer", 1, 575.1969);
    expect_at("Tiere", 1, 541.1969);  // undated, so first
    expect_at("7.3.25", 1, 541.1969);
    expect_at("📈 Statistik (gesamt)", 1, 505.1969);
    expect_at("Anzahl Einträge: 6", 1, 481.1969);
    expect_at("Durchschnittsnote (Grundnote 1–6): 2.33", 1, 465.1969);
    expect_at("Note 2: 3", 1, 433.1969);

    // Each row's six values at the column positions.
    const double columns[] = {56.6929, 141.7323, 277.7953, 382.6772, 459.2126, 504.5669};
    const char* herbst[] = {"02.03.2025 08:00", "Herbst", "Hördiktat", "2.5", "2-",
                            "gut (2-)"};
    int matched = 0;
    for (const Text& drawn : canvas.texts()) {
        for (int column = 0; column < 6; ++column) {
            // The text alone would not do: "2-" and "gut (2-)" also occur in Ömer's row, so the
            // baseline picks out the right one.
            if (drawn.text == herbst[column] && std::abs(drawn.y - 653.1969) < TOLERANCE) {
                EXPECT_NEAR(drawn.x, columns[column], TOLERANCE) << drawn.text;
                EXPECT_EQ(drawn.font, "Helvetica");
                EXPECT_EQ(drawn.size, 10);
                ++matched;
            }
        }
    }
    EXPECT_EQ(matched, 6);
}

struct BreakCase {
    int rows;
    int last_row_page;
    double last_row_y;
    double statistics_y;  // always on page 2
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.rows << " rows"; }

// Report already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class RowBreak : public Report, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(RowBreak, rowsOfOnePupil_breakAfterFortyFiveRows) {
    const BreakCase& c = GetParam();
    draw(rows_of("Anna", c.rows));
    EXPECT_EQ(canvas.page_count(), 2);
    expect_at("Probe 45", 1, 107.1969);
    expect_at("Probe " + std::to_string(c.rows), c.last_row_page, c.last_row_y);
    expect_at("📈 Statistik (gesamt)", 2, c.statistics_y);
    // With exactly 45 rows only the statistics move to page 2. The pupil's title must not be
    // repeated there, because no row follows it.
    EXPECT_EQ(find("👤 Anna (Fortsetzung)").has_value(), c.rows > 45);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowBreak,
                         ::testing::Values(BreakCase{45, 1, 107.1969, 757.1969},
                                           BreakCase{46, 2, 723.1969, 701.1969},
                                           BreakCase{60, 2, 527.1969, 505.1969}));

TEST_F(Report, groupThatDoesNotFit_beginsTheNextPage) {
    std::vector<ResultRow> rows = rows_of("Anna", 40);
    for (int i = 1; i <= 10; ++i) {
        rows.push_back(row_of("Ben", "Ben " + std::to_string(i)));
    }
    draw(rows);
    EXPECT_EQ(canvas.page_count(), 2);
    expect_at("Probe 40", 1, 177.1969);
    // Anna's last row is at 177.1969, so Ben's title would stand at 155.1969 and his first row at
    // 121.1969, still above the lowest row position. The group moves as a whole all the same: a
    // title needs more room than one row below it takes.
    expect_at("👤 Ben", 2, 757.1969);
    expect_at("Ben 1", 2, 723.1969);
    expect_at("📈 Statistik (gesamt)", 2, 575.1969);
}

TEST_F(Report, oneRowGroups_elevenFitOnTheFirstPage) {
    std::vector<ResultRow> rows;
    for (int i = 1; i <= 12; ++i) {
        rows.push_back(row_of("Kind " + std::string(i < 10 ? "0" : "") + std::to_string(i), "x"));
    }
    draw(rows);
    for (int i = 1; i <= 11; ++i) {
        expect_at("👤 Kind " + std::string(i < 10 ? "0" : "") + std::to_string(i), 1,
                  757.1969 - 56 * (i - 1));
    }
    // On page 1 this title would stand at 757.1969 - 56 · 11 = 141.1969 and its row at 107.1969,
    // where a group already under way may still place a row. A new group may not begin that low.
    expect_at("👤 Kind 12", 2, 757.1969);
}

TEST_F(Report, statisticsBlock_showsCountAverageAndEveryGrade) {
    std::vector<ResultRow> rows = rows_of("Anna", 3);
    // The grades are now 2, 4- and x. The x does not count, so there are 2 entries with an average
    // of (2 + 4) / 2 = 3.00, although three rows are drawn.
    rows[1].grade = "4-";
    rows[2].grade = "x";
    draw(rows);
    // After three rows and the gap the cursor stands at 723.1969 − 3 · 14 − 8.
    const double s = 673.1969;
    expect_at("📈 Statistik (gesamt)", 1, s);
    expect_at("Anzahl Einträge: 2", 1, s - 24);
    expect_at("Durchschnittsnote (Grundnote 1–6): 3.00", 1, s - 40);
    const char* grades[] = {"Note 1: 0", "Note 2: 1", "Note 3: 0",
                            "Note 4: 1", "Note 5: 0", "Note 6: 0"};
    for (int i = 0; i < 6; ++i) {
        expect_at(grades[i], 1, s - 58 - 14 * i);
    }
    EXPECT_EQ(texts_in_font("Helvetica-Bold", 12),
              (std::vector<std::string>{"👤 Anna", "📈 Statistik (gesamt)"}));
    EXPECT_EQ(texts_in_font("Helvetica", 11),
              (std::vector<std::string>{"Anzahl Einträge: 2",
                                        "Durchschnittsnote (Grundnote 1–6): 3.00"}));
    // Three rows of six cells and the six lines per grade. The column headers have the same size
    // but are bold and so do not match.
    EXPECT_EQ(texts_in_font("Helvetica", 10).size(), 3u * 6 + 6);
    const auto rules = canvas.rules();
    ASSERT_FALSE(rules.empty());
    EXPECT_NEAR(rules.back().y1, s - 10, TOLERANCE);
}

TEST_F(Report, noGradeCounts_averageIsADash) {
    std::vector<ResultRow> rows = rows_of("Anna", 1);
    // The row is still drawn, but with no grade that counts there is nothing to divide by; the
    // dash stands in place of an average.
    rows[0].grade = "-";
    draw(rows);
    EXPECT_TRUE(find("Anzahl Einträge: 0"));
    EXPECT_TRUE(find("Durchschnittsnote (Grundnote 1–6): –"));
    EXPECT_TRUE(find("Note 6: 0"));
}

TEST_F(Report, everyRuleAndText_isStyledOnItsOwnPage) {
    // Sixty rows give two pages. A new PDF page starts with a fresh graphics state, so font, line
    // width and colour have to be set again there.
    draw(rows_of("Anna", 60));
    for (const auto& rule : canvas.rules()) {
        EXPECT_EQ(rule.width, 0.5);
        EXPECT_EQ(rule.color, (RgbColor{128 / 255.0, 128 / 255.0, 128 / 255.0}));
    }
    for (const Text& drawn : canvas.texts()) {
        EXPECT_FALSE(drawn.font.empty()) << drawn.text << " on page " << drawn.page;
    }
}

TEST_F(Report, longDescription_isCutToEightyCharacters) {
    std::string eighty;
    for (int i = 0; i < 80; ++i) {
        // Alternates one-byte and two-byte characters: 80 characters in 120 bytes, so a limit
        // counted in bytes would already cut this text.
        eighty += i % 2 ? "ä" : "b";
    }
    std::vector<ResultRow> rows = rows_of("Anna", 2);
    rows[0].description = eighty;
    rows[1].description = eighty + "ö";
    draw(rows);
    EXPECT_TRUE(find(eighty));
    // The text ends in "ä", whose two bytes are removed here, which leaves 79 characters; with the
    // ellipsis the result is 80 characters long again.
    const std::string cut = eighty.substr(0, eighty.size() - 2) + "…";  // 79 + "…"
    expect_at(cut, 1, 709.1969);
    EXPECT_FALSE(find(eighty + "ö"));
}

TEST_F(Report, absurdlyLongTexts_areCutBeyondThePageSoTheReportGoesOn) {
    const std::string huge(100'000, 'x');
    // The limit is 300 characters with the ellipsis included. The text of exactly 300 below stays
    // whole, so both sides of the limit are tested.
    const std::string cut = std::string(299, 'x') + "…";
    const std::string whole(300, 'y');
    std::vector<ResultRow> rows = {row_of(huge, huge), row_of(huge, whole), row_of("Ben", "b1")};
    rows[0].kind = rows[0].date = rows[0].score = rows[0].grade = huge;
    draw(rows);
    expect_at("👤 " + cut, 1, 757.1969);
    int cut_cells = 0;
    for (const Text& drawn : canvas.texts()) {
        EXPECT_NE(drawn.text, huge);
        cut_cells += drawn.text == cut ? 1 : 0;
    }
    // The first row's subject, kind, date, score and grade. Its name is cut as well, but it stands
    // behind the symbol in the title and is not equal to cut.
    EXPECT_EQ(cut_cells, 5);
    expect_at(whole, 1, 709.1969);
    expect_at("b1", 1, 653.1969);  // the next group exactly where it always stands
}

TEST_F(Report, emptyName_givesTheSymbolAlone) {
    draw(rows_of("", 1));
    // The space after the symbol remains, and the row without a name still gets a group of its
    // own.
    expect_at("👤 ", 1, 757.1969);
}

TEST_F(Report, namesDifferingInCase_formGroupsInFirstOccurrenceOrder) {
    // Already in combined-table order: one key, interleaved by time stamp.
    draw({row_of("Anna", "a1", "01.03.2025 10:00"), row_of("anna", "a2", "02.03.2025 10:00"),
          row_of("Anna", "a3", "03.03.2025 10:00"), row_of("ANNA", "a4", "04.03.2025 10:00"),
          row_of("Ben", "b1", "01.03.2025 10:00")});
    std::vector<std::string> titles = texts_in_font("Helvetica-Bold", 12);
    EXPECT_EQ(titles, (std::vector<std::string>{"👤 Anna", "👤 anna", "👤 ANNA", "👤 Ben",
                                                "📈 Statistik (gesamt)"}));
    expect_at("a1", 1, 723.1969);
    expect_at("a3", 1, 709.1969);
    expect_at("a2", 1, 653.1969);
}

TEST_F(Report, pagesBegunInDifferentMinutes_showTheirOwnTime) {
    int minute = 5;
    // Each call moves the clock on by a minute. The stamps 14:05 and 14:06 thus show that the time
    // is read once per page; a second reading on page 1 would put 14:07 on page 2.
    set_clock([&] { return TimeStamp{2025, 3, 7, 14, minute++, 0}; });
    draw(rows_of("Anna", 46));
    std::vector<std::pair<int, std::string>> stamps;
    for (const Text& drawn : canvas.texts()) {
        if (drawn.right_aligned) {
            stamps.emplace_back(drawn.page, drawn.text);
        }
    }
    EXPECT_EQ(stamps, (std::vector<std::pair<int, std::string>>{{1, "07.03.2025 14:05"},
                                                                {2, "07.03.2025 14:06"}}));
}

TEST(TableHeader, draw_returnsTheColumnsFromTheLeftMargin) {
    support::RecordingCanvas canvas{PAGE_WIDTH, PAGE_HEIGHT};
    const auto columns = draw_table_header(canvas, 700.0);
    // The column starts at 2, 5, 9.8, 13.5, 16.2 and 17.8 cm from the left edge of the page,
    // converted to points.
    const double expected[] = {56.6929, 141.7323, 277.7953, 382.6772, 459.2126, 504.5669};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_NEAR(columns[i], expected[i], TOLERANCE) << i;
    }
    const auto rules = canvas.rules();
    ASSERT_EQ(rules.size(), 1u);
    // The height passed in is the baseline of the headers; the rule lies 2 pt below it.
    EXPECT_EQ(rules[0].y1, 698.0);
}

TEST(AverageText, average_roundsTheExactValueWithTiesToEven) {
    const struct {
        double average;
        int count;
        const char* expected;
    } cases[] = {
        {14.0 / 6.0, 6, "2.33"}, {2.5, 2, "2.50"}, {3.0, 1, "3.00"}, {17.0 / 8.0, 8, "2.12"},
        {19.0 / 8.0, 8, "2.38"}, {1.005, 1, "1.00"},  // 1.005 is stored a little below
        {0.0, 0, "–"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(average_text(c.average, c.count), c.expected) << c.average;
    }
}

TEST(ShortenDescription, cut_countsCodePointsNotBytes) {
    std::string buffer;
    const std::string eighty(80, 'x');
    // One buffer serves all the calls, so each result is compared before the next call can reuse
    // it.
    EXPECT_EQ(shorten_description(eighty, buffer), eighty);
    EXPECT_EQ(shorten_description(eighty + "y", buffer), std::string(79, 'x') + "…");
    std::string eighty_one_umlauts;
    for (int i = 0; i < 81; ++i) {
        // Each "ü" takes two bytes, so the text has 162 bytes but 81 characters, just one more
        // than allowed. The cut must keep 79 whole letters and split none.
        eighty_one_umlauts += "ü";
    }
    std::string expected;
    for (int i = 0; i < 79; ++i) {
        expected += "ü";
    }
    EXPECT_EQ(shorten_description(eighty_one_umlauts, buffer), expected + "…");
}

}  // namespace
}  // namespace zensomat
