#include <gtest/gtest.h>

#include "classtest/printout_distribution_sheet.hpp"
#include "classtest/printout_head.hpp"
#include "classtest/printout_slips.hpp"

namespace zensomat {
namespace {

// Default key, 50 points: 50 → 1, 40 → 2-, 30 → 4, 12 → 5-, 5 → 6.
ClassTest sample_class() {
    ClassTest test;
    test.head.subject = "Bruchrechnen";
    test.head.class_name = "6b";
    test.head.date = {2026, 12, 16};
    test.key = {"Eigener Schlüssel", default_percentage_key(), default_error_limits()};
    test.rule = {"drittel", 0.0};
    const Pupil pupils[] = {{"Şükrü Yıldız", "50", false, "Sehr sauber gearbeitet.", 1},
                            {"Łucja Wąs", "40", false, "", 2},
                            {"Ελένη Παπαδοπούλου", "", true, "", 3},
                            {"Алексей Смирнов", "12", false, "", 4},
                            {"Čeněk Řezníček", "", false, "", 5},
                            {"  ", "5", false, "", 6},
                            {"Jonas", "12,3", false, "", 7},
                            {"Mia", "30", false, "", 8}};
    test.pupils.assign(std::begin(pupils), std::end(pupils));
    return test;
}

TEST(PrintoutHead, namesTheTestAndFillsGapsWithADash) {
    ClassTest test = sample_class();
    EXPECT_EQ(printout_head(test).fields,
              (std::vector<PrintoutField>{{"Fach/Thema", "Bruchrechnen"},
                                          {"Klasse", "6b"},
                                          {"Datum", "16.12.2026"},
                                          {"Art", "Lernzielkontrolle"},
                                          {"Maximalpunkte", "50"},
                                          {"Punkteschritt", "0,5"}}));
    EXPECT_EQ(printout_file_name(Printout::Slips, test),
              "Ergebniszettel_Bruchrechnen_6b_2026-12-16.pdf");
    test.head.class_name = "";
    test.head.kind = TestKind::Dictation;
    test.head.dictation_kind = "Hördiktat";
    EXPECT_EQ(printout_head(test).fields,
              (std::vector<PrintoutField>{{"Fach/Thema", "Bruchrechnen"},
                                          {"Klasse", "–"},
                                          {"Datum", "16.12.2026"},
                                          {"Art", "Diktat (Hördiktat)"}}));
}

TEST(DistributionSheet, countsOnlyGradedPapersAndNamesWhatIsMissing) {
    const DistributionSheet sheet = distribution_sheet(sample_class());
    EXPECT_EQ(sheet.counts, (std::array<int, 6>{1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(sheet.grade_captions[0], "1 (sehr gut)");
    EXPECT_EQ(sheet.grade_captions[5], "6 (ungenügend)");
    EXPECT_EQ(sheet.figures, (std::vector<PrintoutField>{{"Bewertete Arbeiten", "5"},
                                                         {"Gefehlt", "1"},
                                                         {"Durchschnitt", "3,60"},
                                                         {"Anteil 5 und 6", "40,0 %"},
                                                         {"Ohne gültiges Ergebnis", "2"}}));
    EXPECT_EQ(sheet.rule_line, "2 von 5 Arbeiten (40,0 %) mit 5 oder 6 – mehr als ein Drittel: "
                               "Genehmigung der Schulleitung nötig");
    EXPECT_EQ(sheet.signatures,
              (std::vector<SignatureLine>{
                  {"Datum", "Lehrkraft"},
                  {"Datum", "Kenntnis genommen / genehmigt (Schulleitung)"}}));
}

TEST(ResultSlips, oneSlipPerGradedPupilInTableOrder) {
    const ResultSlips printed = result_slips(sample_class(), false);
    const std::string head = "Bruchrechnen 6b · Lernzielkontrolle · 16.12.2026";
    EXPECT_EQ(printed.slips,
              (std::vector<ResultSlip>{
                  {"Şükrü Yıldız", head, "50 von 50 Punkten (100,0 %)", "sehr gut (1)",
                   "Sehr sauber gearbeitet."},
                  {"Łucja Wąs", head, "40 von 50 Punkten (80,0 %)", "gut (2-)", ""},
                  {"Алексей Смирнов", head, "12 von 50 Punkten (24,0 %)", "mangelhaft (5-)", ""},
                  {"–", head, "5 von 50 Punkten (10,0 %)", "ungenügend (6)", ""},
                  {"Mia", head, "30 von 50 Punkten (60,0 %)", "ausreichend (4)", ""}}));
    EXPECT_EQ(printed.distribution, std::nullopt);
    EXPECT_EQ(result_slips(sample_class(), true).distribution,
              "Notenspiegel: 1: 1 · 2: 1 · 3: 0 · 4: 1 · 5: 1 · 6: 1 · Durchschnitt: 3,60");

    // A share is never rounded up onto the threshold that the result missed.
    ClassTest close = sample_class();
    close.head.max_points = 49.0;
    close.pupils.back().result = "23,5";
    const ResultSlip slip = result_slips(close, false).slips.back();
    EXPECT_EQ(slip.result, "23,5 von 49 Punkten (47,9 %)");
    EXPECT_EQ(slip.grade, "mangelhaft (5+)");
}

TEST(ResultSlips, dictationSlipsGiveTheErrors) {
    ClassTest test = sample_class();
    test.head.kind = TestKind::Dictation;
    const ResultSlips printed = result_slips(test, false);
    ASSERT_EQ(printed.slips.size(), 5u);
    EXPECT_EQ(printed.slips[1].head_line,
              "Bruchrechnen 6b · Diktat (klassisches Diktat) · 16.12.2026");
    EXPECT_EQ(printed.slips[0].result, "50 Fehler");
    EXPECT_EQ(printed.slips[0].grade, "ungenügend (6)");
    EXPECT_EQ(printed.slips[4].result, "30 Fehler");
}

}  // namespace
}  // namespace zensomat
