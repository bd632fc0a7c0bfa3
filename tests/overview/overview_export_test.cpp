#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "overview/overview_export.hpp"
#include "overview/overview_report.hpp"
#include "support/recording_canvas.hpp"
#include "tests/overview/log_fixtures.hpp"
#include "tests/support/fake_desktop_services.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

using Box = test::FakeDesktopServices::Box;

std::set<std::string> file_names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(path_to_utf8(entry.path().filename()));
    }
    return names;
}

class OverviewExport : public ::testing::Test {
protected:
    void SetUp() override {
        set_clock([] { return TimeStamp{2025, 3, 8, 9, 30, 0}; });

    }

    void run() {
        combine_csvs_and_export_pdf_grouped_by_student(
            test::result_folders(), desktop, torn, [this](double width, double height) -> std::unique_ptr<PdfCanvas> {
                ++canvases_made;
                if (library_missing) {
                    return nullptr;
                }
                return std::make_unique<support::RecordingCanvas>(width, height);
            });
    }

    static std::filesystem::path csv() { return test::csv_folder() / "gesamt_export.csv"; }
    static std::filesystem::path pdf() { return test::pdf_folder() / "gesamt_export.pdf"; }

    test::FakeDesktopServices desktop;
    std::vector<TornRow> torn;
    bool library_missing = false;
    int canvases_made = 0;
};

TEST_F(OverviewExport, sampleClass_writesTheSortedCsvAndOpensThePdf) {
    test::write_sample_class_logs();
    run();
    const std::string expected =
        "Datum;Name;Fach/Thema;Art;Punkte/Fehler;Note;Beschreibung\r\n"
        "01.03.2025 09:00;anna;Mathe;Lernzielkontrolle;45.0;2;gut (2)\r\n"
        "01.03.2025 09:00;anna;Ferien;klassisches Diktat;6.0;3-;befriedigend (3-)\r\n"
        "02.03.2025 08:00;Anna;Herbst;Hördiktat;2.5;2-;gut (2-)\r\n"
        "05.03.2025 10:00;Zoe;Sachkunde;Lernzielkontrolle;30.0;4;ausreichend (4)\r\n"
        "7.3.25;Ömer;Tiere;Schleichdiktat;0.0;1;sehr gut (1)\r\n"
        "07.03.2025 14:05;Ömer;Mathe;Lernzielkontrolle;40.0;2-;gut (2-)\r\n";
    EXPECT_EQ(test::read_file(csv()), expected);
    EXPECT_EQ(test::read_file(pdf()), "recorded report with 1 pages");
    EXPECT_EQ(desktop.opened_files, (std::vector<std::filesystem::path>{pdf()}));
    EXPECT_TRUE(desktop.opened_files[0].is_absolute());
    EXPECT_TRUE(desktop.boxes.empty());

    run();  // nothing new: the same table again
    EXPECT_EQ(test::read_file(csv()), expected);
}

TEST_F(OverviewExport, onlyTheDictationLog_givesItsRowsSorted) {
    test::write_dictation_log({
        {"02.03.2025 08:00", "Ben", "Herbst", "", "1.0", "1", "sehr gut (1)"},
        {"01.03.2025 08:00", "ben", "Tiere", "Hördiktat", "3.0", "2", "gut (2)"},
    });
    run();
    EXPECT_EQ(test::read_file(csv()),
              "Datum;Name;Fach/Thema;Art;Punkte/Fehler;Note;Beschreibung\r\n"
              "01.03.2025 08:00;ben;Tiere;Hördiktat;3.0;2;gut (2)\r\n"
              "02.03.2025 08:00;Ben;Herbst;Diktat;1.0;1;sehr gut (1)\r\n");
    EXPECT_EQ(desktop.opened_files.size(), 1u);
}

TEST_F(OverviewExport, noResults_showsKeineDatenAndWritesNothing) {
    const std::vector<std::function<void()>> setups = {
        [] {},
        [] {
            test::write_points_log({{"nur", "fünf", "Felder", "im", "Satz"}});
            test::write_dictation_log({});
        },
    };
    for (const auto& setup : setups) {
        desktop.boxes.clear();
        setup();
        run();
        EXPECT_EQ(desktop.boxes,
                  (std::vector<Box>{{"information", "Keine Daten",
                                     "Es wurden noch keine Ergebnisse gespeichert."}}));
        EXPECT_FALSE(std::filesystem::exists(csv()));
        EXPECT_FALSE(std::filesystem::exists(pdf()));
        EXPECT_EQ(canvases_made, 0);
    }
}

TEST_F(OverviewExport, pdfLibraryMissing_warnsAndKeepsTheCsv) {
    test::write_sample_class_logs();
    library_missing = true;
    run();
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"warning", "PDF-Bibliothek fehlt",
                                 "Für den PDF-Export wird die PDF-Bibliothek libharu "
                                 "(Debian-Paket libhpdf-2.3.0) benötigt.\n\n"
                                 "Installationshinweis:\n"
                                 "  sudo apt install libhpdf-2.3.0\n\n"
                                 "Die Datei 'gesamt_export.csv' wurde dennoch erstellt."}}));
    EXPECT_NE(test::read_file(csv()).find("Ömer"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pdf()));
    EXPECT_TRUE(desktop.opened_files.empty());
}

TEST_F(OverviewExport, viewerFails_showsFertigWithTheReason) {
    test::write_sample_class_logs();
    desktop.open_file_failure = "xdg-open wurde nicht gefunden";
    run();
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"information", "Fertig",
                                 "PDF erstellt: " + path_to_utf8(pdf()) +
                                     "\n\nKonnte nicht automatisch geöffnet werden:\n"
                                     "xdg-open wurde nicht gefunden"}}));
    EXPECT_TRUE(std::filesystem::exists(pdf()));
}

TEST_F(OverviewExport, pdfWriteFails_keepsTheEarlierPdf) {
    test::write_sample_class_logs();
    test::write_file(pdf(), "altes PDF");
    test_hooks::fail_write_to(pdf());
    EXPECT_THROW(run(), Error);
    EXPECT_EQ(test::read_file(pdf()), "altes PDF");
    EXPECT_NE(test::read_file(csv()).find("Ömer"), std::string::npos);
    EXPECT_TRUE(desktop.opened_files.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(test::pdf_folder()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind
}

TEST_F(OverviewExport, csvWriteFails_keepsBothEarlierFiles) {
    test::write_sample_class_logs();
    test::write_file(csv(), "alte CSV");
    test::write_file(pdf(), "altes PDF");
    test_hooks::fail_write_to(csv());
    EXPECT_THROW(run(), Error);
    EXPECT_EQ(test::read_file(csv()), "alte CSV");
    EXPECT_EQ(test::read_file(pdf()), "altes PDF");
    EXPECT_TRUE(desktop.opened_files.empty());
    // no temporary file left behind
    EXPECT_EQ(file_names_in(test::csv_folder()),
              (std::set<std::string>{"diktat_export.csv", "gesamt_export.csv",
                                      "noten_export.csv"}));
    EXPECT_EQ(file_names_in(test::pdf_folder()), std::set<std::string>{"gesamt_export.pdf"});
}

TEST_F(OverviewExport, pdfFolderBlocked_failsAfterTheCsv) {
    test::write_sample_class_logs();
    test::write_file(test::pdf_folder(), "eine Datei, wo der Ordner sein sollte");
    EXPECT_THROW(run(), Error);
    EXPECT_TRUE(std::filesystem::exists(csv()));
    EXPECT_TRUE(desktop.opened_files.empty());
}

TEST_F(OverviewExport, logNotUtf8_failsBeforeAnythingIsWritten) {
    test::write_file(test::csv_folder() / "noten_export.csv",
                     "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                     "07.03.2025 14:05;J\xFCrgen;Mathe;40.0;2-;gut (2-)\r\n");
    EXPECT_THROW(run(), Error);
    EXPECT_FALSE(std::filesystem::exists(csv()));
    EXPECT_TRUE(desktop.boxes.empty());
}

}  // namespace
}  // namespace zensomat
