#include "ui/modes/overview_menu_actions.hpp"

#include <array>
#include <string>
#include <vector>

#include "common/changelog.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "overview/overview_export.hpp"
#include "storage/log_repair.hpp"
#include "storage/result_files.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/pdf_viewer.hpp"
#include "ui/desktop/torn_row_notice.hpp"
#include "ui/dialogs/changelog_window.hpp"
#include "ui/modes/feedback_mail.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {

constexpr const char* PDF_LIBRARY_MISSING =
    "Für den PDF-Export wird die PDF-Bibliothek libharu (Debian-Paket libhpdf-2.3.0) "
    "benötigt.\n"
    "\n"
    "Installationshinweis:\n"
    "  sudo apt install libhpdf-2.3.0\n"
    "\n"
    "Die Datei 'gesamt_export.csv' wurde dennoch erstellt.";

}  // namespace

void present_overview(DesktopServices& desktop, const OverviewOutcome& outcome) {
    switch (outcome.result) {
        case OverviewOutcome::Result::NoData:
            desktop.information("Keine Daten", "Es wurden noch keine Ergebnisse gespeichert.");
            break;
        case OverviewOutcome::Result::PdfLibraryMissing:
            desktop.warning("PDF-Bibliothek fehlt", PDF_LIBRARY_MISSING);
            break;
        case OverviewOutcome::Result::Written:
            open_pdf_in_viewer(desktop, outcome.pdf);
            break;
    }
}

OverviewMenuActions::OverviewMenuActions(QWidget* window_parent, const Settings& settings,
                                         DesktopServices& desktop, ResultLog log)
    : window_parent_(window_parent), settings_(settings), desktop_(desktop), log_(log) {}

std::filesystem::path OverviewMenuActions::log_path() const {
    return log_ == ResultLog::Points ? points_log_file(settings_) : dictation_log_file(settings_);
}

void OverviewMenuActions::open_result_log() {
    std::filesystem::path path;
    try {
        path = log_path();
    } catch (const Error&) {
        return;  // the folder cannot be created: nothing to open
    }
    if (!path_exists(path)) {
        desktop_.information("Info", "Noch keine CSV-Datei vorhanden.");
        return;
    }
    try {
        desktop_.open_file(path);
    } catch (const std::exception& error) {
        desktop_.error("Fehler", error.what());
    }
}

void OverviewMenuActions::show_changelog() {
    const std::filesystem::path file = data_dir() / "changelog.txt";
    try {
        if (!path_exists(file)) {
            desktop_.information("Changelog", "Keine Changelog-Datei gefunden.");
            return;
        }
        auto* window = new ChangelogWindow(window_parent_, read_changelog(file));
        window->show();
    } catch (const std::exception& error) {
        desktop_.error("Fehler", std::string("Changelog konnte nicht angezeigt werden:\n") +
                                     error.what());
    }
}

void OverviewMenuActions::send_feedback() {
    try {
        desktop_.open_url(feedback_mail_url(build_settings::FEEDBACK_MAIL));
        desktop_.information(
            "Danke für dein Feedback!",
            "Dein Standard-Mailprogramm wurde geöffnet.\n\n"
            "Dort kannst du dein Feedback oder deinen Fehlerbericht direkt absenden.\n"
            "Vielen Dank für deine Unterstützung!");
    } catch (const std::exception& error) {
        desktop_.error("Fehler",
                       std::string("Feedback konnte nicht geöffnet werden:\n") + error.what());
    }
}

void OverviewMenuActions::create_overview() {
    std::vector<TornRow> torn;
    try {
        present_overview(desktop_, export_overview(settings_, torn));
    } catch (const std::exception& error) {
        desktop_.error("Fehler", std::string("Gesamtübersicht fehlgeschlagen:\n") + error.what());
    }
    for (const TornRow& row : torn) {
        tell_about_torn_row(desktop_, row);
    }
}

void OverviewMenuActions::delete_result_log() {
    std::filesystem::path path;
    try {
        path = log_path();
    } catch (const Error&) {
        return;
    }
    if (!path_exists(path)) {
        desktop_.information("Keine Datei", "Es existiert noch keine CSV-Datei.");
        return;
    }
    if (!desktop_.ask_yes_no("Endergebnis löschen",
                             "Möchtest du wirklich die gesamte Tabelle löschen?\n\n"
                             "Alle gespeicherten Noten gehen verloren!",
                             DefaultAnswer::No)) {
        return;
    }
    try {
        delete_file(path);
        desktop_.information("Gelöscht", "Die Datei wurde erfolgreich gelöscht.");
    } catch (const std::exception& error) {
        desktop_.error("Fehler",
                       std::string("Die Datei konnte nicht gelöscht werden:\n") + error.what());
    }
}

void OverviewMenuActions::delete_all_results() {
    std::array<std::filesystem::path, 4> paths;
    try {
        paths = {overview_csv_file(settings_), overview_pdf_file(settings_),
                 points_log_file(settings_), dictation_log_file(settings_)};
    } catch (const Error&) {
        return;
    }
    bool any = false;
    for (const auto& path : paths) {
        any = any || path_exists(path);
    }
    if (!any) {
        desktop_.information("Keine Dateien", "Es existieren noch keine gespeicherten Ergebnisse.");
        return;
    }
    if (!desktop_.ask_yes_no("Gesamtübersicht löschen",
                             "Möchtest du wirklich alle gespeicherten Ergebnisse löschen?\n\n"
                             "Dabei werden entfernt:\n"
                             "• gesamt_export.csv\n"
                             "• gesamt_export.pdf\n"
                             "• noten_export.csv\n"
                             "• diktat_export.csv",
                             DefaultAnswer::No)) {
        return;
    }
    std::string removed;
    try {
        for (const auto& path : paths) {
            if (!path_exists(path)) {
                continue;
            }
            delete_file(path);
            removed += (removed.empty() ? "" : "\n") + path_to_utf8(path.filename());
        }
    } catch (const std::exception& error) {
        desktop_.error("Fehler",
                       std::string("Die Dateien konnten nicht gelöscht werden:\n") + error.what());
        return;
    }
    if (removed.empty()) {
        desktop_.information("Info", "Es waren keine Dateien zu löschen.");
    } else {
        desktop_.information("Gelöscht", "Folgende Dateien wurden entfernt:\n\n" + removed);
    }
}

}  // namespace zensomat
