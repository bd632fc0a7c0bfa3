/*
 * Runs the whole export, from the logs to gesamt_export.csv and gesamt_export.pdf, and checks
 * which files exist afterwards and what they hold. The fixture swaps the PDF library for a
 * recording canvas, whose saved file is one short sentence, so that the tests can tell a new PDF
 * from an earlier one. The order of the steps matters throughout: the logs are read first, then
 * the CSV is written, then the PDF. The failure tests pin that a step which fails leaves its
 * earlier file intact and that what was finished before it remains.
 */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/support/temp_home.hpp"
#ifdef _WIN32
#include "tests/support/held_open.hpp"
#endif

namespace zensomat {
namespace {

// A set compares folder contents regardless of the order in which the directory is listed, and a
// leftover temporary file shows up as an extra name.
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
        // With the clock fixed, the time in the page header does not depend on when the test runs.
        set_clock([] { return TimeStamp{2025, 3, 8, 9, 30, 0}; });
    }

    OverviewOutcome run() {
        return export_overview(
            test::result_folders(), torn,
            [this](double width, double height) -> std::unique_ptr<PdfCanvas> {
                // Counted before the check for a missing library, so canvases_made tells whether
                // the export asked for a canvas at all, not whether it got one.
                ++canvases_made;
                if (library_missing) {
                    // A null canvas is how a factory reports that the PDF library is not there;
                    // the export turns it into PdfLibraryMissing.
                    return nullptr;
                }
                return std::make_unique<support::RecordingCanvas>(width, height);
            });
    }

    static std::filesystem::path csv() { return test::csv_folder() / "gesamt_export.csv"; }
    static std::filesystem::path pdf() { return test::pdf_folder() / "gesamt_export.pdf"; }

    std::vector<TornRow> torn;
    bool library_missing = false;
    int canvases_made = 0;
};

TEST_F(OverviewExport, sampleClass_writesTheSortedCsvAndThePdf) {
    test::write_sample_class_logs();
    EXPECT_EQ(run(), (OverviewOutcome{OverviewOutcome::Result::Written, csv(), pdf()}));
    // The order is by lower-cased name, then by time. The two rows of anna at 09:00 tie, and the
    // points row stays before the dictation row. "7.3.25" does not count as a date and so comes
    // before Ömer's dated row, yet is written out unchanged.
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

    // gesamt_export.csv lies in the same folder as the logs. A second run must replace it, neither
    // appending to it nor reading it as input.
    run();  // nothing new: the same table again
    EXPECT_EQ(test::read_file(csv()), expected);
}

// Mode bits exist on POSIX only; on Windows a file's readers follow the ACL of its folder.
#ifndef _WIN32
// The overview lists every pupil's grades: both files are for their owner's eyes.
TEST_F(OverviewExport, newFilesAreForTheirOwnerOnly) {
    test::write_sample_class_logs();
    run();
    for (const auto& file : {csv(), pdf()}) {
        // Compared for equality, so a single read bit for the group or for others is enough to
        // fail.
        EXPECT_EQ(std::filesystem::status(file).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file;
    }
}
#endif

TEST_F(OverviewExport, onlyTheDictationLog_givesItsRowsSorted) {
    // "Ben" and "ben" sort as one name, so the earlier date puts "ben" first. The empty kind comes
    // out as "Diktat".
    test::write_dictation_log({
        {"02.03.2025 08:00", "Ben", "Herbst", "", "1.0", "1", "sehr gut (1)"},
        {"01.03.2025 08:00", "ben", "Tiere", "Hördiktat", "3.0", "2", "gut (2)"},
    });
    EXPECT_EQ(run().result, OverviewOutcome::Result::Written);
    EXPECT_EQ(test::read_file(csv()),
              "Datum;Name;Fach/Thema;Art;Punkte/Fehler;Note;Beschreibung\r\n"
              "01.03.2025 08:00;ben;Tiere;Hördiktat;3.0;2;gut (2)\r\n"
              "02.03.2025 08:00;Ben;Herbst;Diktat;1.0;1;sehr gut (1)\r\n");
}

TEST_F(OverviewExport, noResults_writesNothing) {
    // The first setup leaves no logs at all. The second has a points row with five fields instead
    // of six and a dictation log that consists of its header only; neither yields a result.
    const std::vector<std::function<void()>> setups = {
        [] {},
        [] {
            test::write_points_log({{"nur", "fünf", "Felder", "im", "Satz"}});
            test::write_dictation_log({});
        },
    };
    for (const auto& setup : setups) {
        setup();
        const OverviewOutcome outcome = run();
        EXPECT_EQ(outcome.result, OverviewOutcome::Result::NoData);
        EXPECT_TRUE(outcome.csv.empty() && outcome.pdf.empty());
        EXPECT_FALSE(std::filesystem::exists(csv()));
        EXPECT_FALSE(std::filesystem::exists(pdf()));
        // The counter is not reset between the setups, so 0 holds for both runs.
        EXPECT_EQ(canvases_made, 0);
    }
}

TEST_F(OverviewExport, pdfLibraryMissing_keepsTheCsv) {
    test::write_sample_class_logs();
    library_missing = true;
    // The outcome still names the CSV, while the path of the PDF stays empty because no such file
    // was made.
    EXPECT_EQ(run(), (OverviewOutcome{OverviewOutcome::Result::PdfLibraryMissing, csv(), {}}));
    EXPECT_NE(test::read_file(csv()).find("Ömer"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(pdf()));
}

TEST_F(OverviewExport, pdfWriteFails_keepsTheEarlierPdf) {
    test::write_sample_class_logs();
    test::write_file(pdf(), "altes PDF");
    // The PDF is written after the CSV, so a failure here finds the new CSV already in place.
    test_hooks::fail_write_to(pdf());
    EXPECT_THROW(run(), Error);
    EXPECT_EQ(test::read_file(pdf()), "altes PDF");
    EXPECT_NE(test::read_file(csv()).find("Ömer"), std::string::npos);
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
    // The PDF comes second, so a failed CSV must end the export before the PDF is touched.
    EXPECT_EQ(test::read_file(pdf()), "altes PDF");
    // no temporary file left behind
    EXPECT_EQ(file_names_in(test::csv_folder()),
              (std::set<std::string>{"diktat_export.csv", "gesamt_export.csv",
                                      "noten_export.csv"}));
    EXPECT_EQ(file_names_in(test::pdf_folder()), std::set<std::string>{"gesamt_export.pdf"});
}

#ifdef _WIN32
// Excel shows gesamt_export.csv, a PDF reader gesamt_export.pdf, each holding it open
// without sharing: that file keeps its earlier content, the message says to close it
// there, and no temporary file is left behind.
TEST_F(OverviewExport, aFileHeldOpenByAnotherProgramKeepsItsContentAndTheMessageSaysToCloseIt) {
    test::write_sample_class_logs();
    // Both files get their old content in each round, so the second round does not depend on what
    // the first one left.
    for (const std::filesystem::path& held : {csv(), pdf()}) {
        test::write_file(csv(), "alte CSV");
        test::write_file(pdf(), "altes PDF");
        test::HeldOpen other_program(held);
        const std::string message = test::error_text_of([&] { run(); });
        EXPECT_NE(message.find(path_to_utf8(held)), std::string::npos) << message;
        EXPECT_NE(message.find(test::HELD_OPEN_ADVICE), std::string::npos) << message;
        // The file is held without sharing, so this test could not read it either; it has to be
        // released before its content is checked.
        other_program.release();
        EXPECT_EQ(test::read_file(held), held == csv() ? "alte CSV" : "altes PDF");
        EXPECT_EQ(file_names_in(test::csv_folder()),
                  (std::set<std::string>{"diktat_export.csv", "gesamt_export.csv",
                                          "noten_export.csv"}));
        EXPECT_EQ(file_names_in(test::pdf_folder()), std::set<std::string>{"gesamt_export.pdf"});
    }
    // With nothing held any more the same export succeeds, so the failed rounds have left nothing
    // behind that blocks it.
    EXPECT_EQ(run().result, OverviewOutcome::Result::Written);
    EXPECT_EQ(test::read_file(pdf()), "recorded report with 1 pages");
}
#endif

TEST_F(OverviewExport, pdfFolderBlocked_failsAfterTheCsv) {
    test::write_sample_class_logs();
    // A plain file takes the place of the PDF folder, so the folder can neither be created nor
    // written into. The CSV has its own folder and is finished by then.
    test::write_file(test::pdf_folder(), "eine Datei, wo der Ordner sein sollte");
    EXPECT_THROW(run(), Error);
    EXPECT_TRUE(std::filesystem::exists(csv()));
}

// The report on paper shows a name as it was typed; the CSV, which a spreadsheet opens,
// keeps one apostrophe before it, also for a log written before there was one.
TEST_F(OverviewExport, nameThatWouldRunAsAFormula_isMarkedInTheCsvAndPlainInThePdf) {
    // Written as raw text so that the log holds one name with the apostrophe and one without, as
    // an older log would. The score -2.5 and the subject "-" also begin with a formula sign but
    // have to stay unmarked.
    test::write_file(test::csv_folder() / "noten_export.csv",
                     "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                     "07.03.2025 14:05;'=1+1;Mathe;-2.5;6;ungenügend (6)\r\n"
                     "07.03.2025 14:06;@Ben;-;40.0;2-;gut (2-)\r\n");
    std::vector<std::string> drawn;
    struct KeptCanvas : support::RecordingCanvas {
        KeptCanvas(double width, double height, std::vector<std::string>& drawn)
            : RecordingCanvas(width, height), drawn_(drawn) {}
        // The export owns the canvas and destroys it before the test can look at it, so the
        // destructor copies the texts out. The vector it refers to must therefore outlive the
        // canvas.
        ~KeptCanvas() override {
            for (const Text& text : texts()) {
                drawn_.push_back(text.text);
            }
        }
        std::vector<std::string>& drawn_;
    };
    export_overview(test::result_folders(), torn, [&](double width, double height) {
        return std::make_unique<KeptCanvas>(width, height, drawn);
    });
    EXPECT_EQ(test::read_file(csv()),
              "Datum;Name;Fach/Thema;Art;Punkte/Fehler;Note;Beschreibung\r\n"
              "07.03.2025 14:05;'=1+1;Mathe;Lernzielkontrolle;-2.5;6;ungenügend (6)\r\n"
              "07.03.2025 14:06;'@Ben;-;Lernzielkontrolle;40.0;2-;gut (2-)\r\n");
    const auto shown = [&](const std::string& text) {
        return std::count(drawn.begin(), drawn.end(), text);
    };
    EXPECT_EQ(shown("👤 =1+1"), 1);
    EXPECT_EQ(shown("👤 @Ben"), 1);
    // Adding both counts is enough: they cannot be negative, so the sum is 0 only if neither
    // marked name was drawn.
    EXPECT_EQ(shown("👤 '=1+1") + shown("👤 '@Ben"), 0);
}

TEST_F(OverviewExport, logNotUtf8_failsBeforeAnythingIsWritten) {
    // The byte FC is ü in Latin-1 but cannot stand in UTF-8, so the log is refused while it is
    // read, before the CSV is begun.
    test::write_file(test::csv_folder() / "noten_export.csv",
                     "Datum;Name;Fach;Punkte;Note;Beschreibung\r\n"
                     "07.03.2025 14:05;J\xFCrgen;Mathe;40.0;2-;gut (2-)\r\n");
    EXPECT_THROW(run(), Error);
    EXPECT_FALSE(std::filesystem::exists(csv()));
}

}  // namespace
}  // namespace zensomat
