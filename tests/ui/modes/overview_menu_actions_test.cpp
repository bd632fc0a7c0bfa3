#include <QPlainTextEdit>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "overview/overview_export.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/dialogs/changelog_window.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/modes/overview_menu_actions.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat::test {
namespace {

using Box = FakeDesktopServices::Box;

class OverviewMenuActionsTest : public ViewTest {
protected:
    OverviewMenuActions points_actions() {
        return OverviewMenuActions(content.get(), settings, desktop, ResultLog::Points);
    }
    OverviewMenuActions dictation_actions() {
        return OverviewMenuActions(content.get(), settings, desktop, ResultLog::Dictation);
    }
    std::filesystem::path overview_csv() const { return csv_dir() / "gesamt_export.csv"; }
    std::filesystem::path overview_pdf() const { return home() / "PDF" / "gesamt_export.pdf"; }
};

TEST_F(OverviewMenuActionsTest, menusListTheirEntriesInEachViewsOrder) {
    auto* points_view = new PointsView(content.get(), settings, desktop);
    EXPECT_EQ(menu_texts(child<QMenu>(points_view, "overview_menu")),
              (std::vector<std::string>{
                  "🆕  Änderungen anzeigen", "---", "💬  Feedback / Fehler melden", "---",
                  "📊  Notenspiegel anzeigen", "🔁  Notenspiegel zurücksetzen",
                  "📄  Endergebnis öffnen", "📘  Gesamtübersicht (CSV + PDF) erstellen", "---",
                  "🗑️  Tabelle Endergebnis löschen", "🗑️  Gesamtübersicht löschen"}));
    auto* dictation_view = new DictationView(content.get(), settings, desktop);
    EXPECT_EQ(menu_texts(child<QMenu>(dictation_view, "overview_menu")),
              (std::vector<std::string>{
                  "🆕  Änderungen anzeigen", "---", "💬  Feedback / Fehler melden", "---",
                  "📊  Notenspiegel anzeigen", "🔁  Notenspiegel zurücksetzen",
                  "📄  Endergebnis öffnen", "📘  Gesamtübersicht (CSV + PDF) erstellen",
                  "🗑️  Gesamtübersicht löschen", "---", "🗑️  Tabelle Endergebnis löschen"}));
}

TEST_F(OverviewMenuActionsTest, openingTheLogHandsItsAbsolutePathToTheViewer) {
    dictation_actions().open_result_log();
    EXPECT_EQ(desktop.boxes.back(), (Box{"information", "Info", "Noch keine CSV-Datei vorhanden."}));
    write_file(points_log(), "Datum\r\n");
    dictation_actions().open_result_log();  // only the points log exists
    EXPECT_EQ(desktop.boxes.size(), 2u);
    points_actions().open_result_log();
    ASSERT_EQ(desktop.opened_files.size(), 1u);
    EXPECT_EQ(desktop.opened_files[0], points_log());
    desktop.open_file_failure = "xdg-open konnte nicht gestartet werden: No such file";
    points_actions().open_result_log();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"error", "Fehler", "xdg-open konnte nicht gestartet werden: No such file"}));
}

TEST_F(OverviewMenuActionsTest, changelogOpensAReadOnlyWrappedWindow) {
    points_actions().show_changelog();
    auto* window = content->findChild<ChangelogWindow*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("📜 Änderungen (Changelog)"));
    EXPECT_EQ(window->size(), QSize(500, 400));
    auto* text = child<QPlainTextEdit>(window, "changelog_text");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(
        text->toPlainText().contains(QStringLiteral("Version " ZENSOMAT_PROJECT_VERSION)));
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(OverviewMenuActionsTest, changelogProblemsAreReported) {
    zensomat::test_hooks::set_data_dir(home() / "daten");
    points_actions().show_changelog();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Changelog", "Keine Changelog-Datei gefunden."}));
    write_file(home() / "daten" / "changelog.txt", "Gr\xFC\xDF" "e\r\n");
    points_actions().show_changelog();
    EXPECT_EQ(desktop.boxes.back().title, "Fehler");
    EXPECT_EQ(desktop.boxes.back().text.rfind("Changelog konnte nicht angezeigt werden:\n", 0), 0u);
    EXPECT_EQ(content->findChild<ChangelogWindow*>(), nullptr);
}

TEST_F(OverviewMenuActionsTest, feedbackOpensTheMailAndAlwaysThanks) {
    points_actions().send_feedback();
    ASSERT_EQ(desktop.opened_urls.size(), 1u);
    EXPECT_EQ(desktop.opened_urls[0].rfind("mailto:feedback@example.org?subject=Feedback%20/", 0),
              0u);
    EXPECT_EQ(desktop.boxes.back().title, "Danke für dein Feedback!");
    EXPECT_EQ(desktop.boxes.back().text,
              "Dein Standard-Mailprogramm wurde geöffnet.\n\nDort kannst du dein Feedback oder "
              "deinen Fehlerbericht direkt absenden.\nVielen Dank für deine Unterstützung!");
}

TEST_F(OverviewMenuActionsTest, deletingTheLogAsksFirst) {
    points_actions().delete_result_log();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Keine Datei", "Es existiert noch keine CSV-Datei."}));
    write_file(points_log(), "x");
    write_file(dictation_log(), "y");
    desktop.answers = {false};
    points_actions().delete_result_log();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"yes_no", "Endergebnis löschen",
                   "Möchtest du wirklich die gesamte Tabelle löschen?\n\nAlle gespeicherten Noten "
                   "gehen verloren!"}));
    EXPECT_TRUE(std::filesystem::exists(points_log()));
    desktop.answers = {true};
    points_actions().delete_result_log();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Gelöscht", "Die Datei wurde erfolgreich gelöscht."}));
    EXPECT_FALSE(std::filesystem::exists(points_log()));
    EXPECT_TRUE(std::filesystem::exists(dictation_log()));
    // Return in the question keeps the table.
    EXPECT_EQ(desktop.question_defaults, (std::vector{DefaultAnswer::No, DefaultAnswer::No}));
}

TEST_F(OverviewMenuActionsTest, deletionThatFailsIsReported) {
    std::filesystem::create_directories(dictation_log() / "inhalt");
    desktop.answers = {true};
    dictation_actions().delete_result_log();
    EXPECT_EQ(desktop.boxes.back().title, "Fehler");
    EXPECT_EQ(desktop.boxes.back().text.rfind("Die Datei konnte nicht gelöscht werden:\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(dictation_log()));
}

TEST_F(OverviewMenuActionsTest, deletingAllResultsNamesWhatWasRemoved) {
    points_actions().delete_all_results();
    EXPECT_EQ(desktop.boxes.back(), (Box{"information", "Keine Dateien",
                                         "Es existieren noch keine gespeicherten Ergebnisse."}));
    write_file(points_log(), "x");
    write_file(overview_csv(), "y");
    desktop.answers = {true};
    dictation_actions().delete_all_results();
    EXPECT_EQ(desktop.boxes[1].kind, "yes_no");
    EXPECT_EQ(desktop.boxes[1].text,
              "Möchtest du wirklich alle gespeicherten Ergebnisse löschen?\n\nDabei werden "
              "entfernt:\n• gesamt_export.csv\n• gesamt_export.pdf\n• noten_export.csv\n"
              "• diktat_export.csv");
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Gelöscht",
                   "Folgende Dateien wurden entfernt:\n\ngesamt_export.csv\nnoten_export.csv"}));
    EXPECT_EQ(desktop.question_defaults, (std::vector{DefaultAnswer::No}));
    EXPECT_FALSE(std::filesystem::exists(points_log()));
    EXPECT_FALSE(std::filesystem::exists(overview_csv()));
}

TEST_F(OverviewMenuActionsTest, deletingAllStopsAtTheFirstFailure) {
    write_file(overview_csv(), "y");
    std::filesystem::create_directories(overview_pdf() / "inhalt");  // cannot be deleted
    write_file(points_log(), "x");
    desktop.answers = {true};
    points_actions().delete_all_results();
    EXPECT_EQ(desktop.boxes.back().title, "Fehler");
    EXPECT_EQ(desktop.boxes.back().text.rfind("Die Dateien konnten nicht gelöscht werden:\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(overview_csv()));  // deleted before the failure
    EXPECT_TRUE(std::filesystem::exists(points_log()));    // after it: untouched
}

TEST_F(OverviewMenuActionsTest, answeringNoDeletesNothing) {
    write_file(points_log(), "x");
    points_actions().delete_all_results();  // no scripted answer: the dialog was closed
    EXPECT_EQ(desktop.boxes.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(points_log()));
}

TEST_F(OverviewMenuActionsTest, pathThatCannotBeMadeEndsTheActionsSilently) {
    write_file(home() / "blocker", "x");
    settings = Settings(path_to_utf8(home() / "blocker"), path_to_utf8(home() / "PDF"));
    points_actions().open_result_log();
    points_actions().delete_result_log();
    points_actions().delete_all_results();
    EXPECT_TRUE(desktop.boxes.empty());
    points_actions().create_overview();  // here the failure is reported like any other
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].text.rfind("Gesamtübersicht fehlgeschlagen:\n", 0), 0u);
}

TEST_F(OverviewMenuActionsTest, overviewWithoutResultsShowsItsOwnNotice) {
    points_actions().create_overview();
    EXPECT_EQ(desktop.boxes.back(),
              (Box{"information", "Keine Daten", "Es wurden noch keine Ergebnisse gespeichert."}));
}

TEST_F(OverviewMenuActionsTest, overviewWithoutPdfLibrary_warnsThatTheCsvWasMadeNonetheless) {
    present_overview(desktop, {OverviewOutcome::Result::PdfLibraryMissing, overview_csv(), {}});
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"warning", "PDF-Bibliothek fehlt",
                                 "Für den PDF-Export wird die PDF-Bibliothek libharu "
                                 "(Debian-Paket libhpdf-2.3.0) benötigt.\n\n"
                                 "Installationshinweis:\n"
                                 "  sudo apt install libhpdf-2.3.0\n\n"
                                 "Die Datei 'gesamt_export.csv' wurde dennoch erstellt."}}));
    EXPECT_TRUE(desktop.opened_files.empty());
}

TEST_F(OverviewMenuActionsTest, writtenOverview_handsTheAbsolutePdfPathToTheViewer) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(home());
    present_overview(desktop, {OverviewOutcome::Result::Written, "Noten/gesamt_export.csv",
                               "PDF/gesamt_export.pdf"});
    std::filesystem::current_path(before);
    EXPECT_EQ(desktop.opened_files, std::vector<std::filesystem::path>{overview_pdf()});
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(OverviewMenuActionsTest, viewerThatCannotStart_showsFertigWithWhereThePdfIs) {
    desktop.open_file_failure = "xdg-open wurde nicht gefunden";
    present_overview(desktop, {OverviewOutcome::Result::Written, overview_csv(), overview_pdf()});
    EXPECT_EQ(desktop.boxes,
              (std::vector<Box>{{"information", "Fertig",
                                 "PDF erstellt: " + path_to_utf8(overview_pdf()) +
                                     "\n\nKonnte nicht automatisch geöffnet werden:\n"
                                     "xdg-open wurde nicht gefunden"}}));
}

}  // namespace
}  // namespace zensomat::test
