#include "ui/classtest/class_test_commands.hpp"

#include <QString>

#include <optional>

#include "classtest/class_list.hpp"
#include "classtest/class_test_file.hpp"
#include "classtest/key_presets.hpp"
#include "classtest/pupil_edits.hpp"
#include "classtest/transfer.hpp"
#include "classtest/weak_test_rules.hpp"
#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "storage/settings.hpp"
#include "ui/classtest/class_test_document.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/save_target.hpp"
#include "ui/desktop/torn_row_notice.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

namespace fs = std::filesystem;

constexpr const char* CLASS_TEST_FILTER = "Klassenarbeiten (*.zkl)";

// "1 Ergebnis wurde", "2 Ergebnisse wurden".
std::string results_were(int count) {
    return std::to_string(count) + (count == 1 ? " Ergebnis wurde" : " Ergebnisse wurden");
}

// A transfer lands in the log whole or not at all, so after a failure nothing of it is
// there, and the teacher may simply try again.
std::string nothing_transferred(int count, const std::string& failure) {
    return (count == 1 ? std::string("Das Ergebnis wurde nicht")
                       : "Keines der " + std::to_string(count) + " Ergebnisse wurde") +
           " in die Ergebnistabelle übernommen. Beim Schreiben ist ein Fehler aufgetreten:\n" +
           failure +
           "\n\nWeil nichts davon in der Ergebnistabelle steht, kannst du das Übernehmen später "
           "gefahrlos noch einmal versuchen, zum Beispiel wenn wieder Platz auf der Festplatte "
           "ist. Kein Ergebnis kommt dann doppelt hinein.";
}

}  // namespace

ClassTestCommands::ClassTestCommands(Settings& settings, DesktopServices& desktop,
                                     ClassTestDocument& document)
    : settings_(settings), desktop_(desktop), document_(document) {}

std::optional<fs::path> ClassTestCommands::choose_test_to_open() {
    return desktop_.choose_open_file("Klassenarbeit öffnen",
                                     std::string(CLASS_TEST_FILTER) + ";;Alle Dateien (*)",
                                     path_from_utf8(settings_.csv_folder()));
}

void ClassTestCommands::save_as() {
    fs::path suggested;
    if (document_.file()) {
        suggested = *document_.file();
    } else {
        try {
            suggested = new_class_test_path(settings_, document_.test());
        } catch (const Error&) {
            suggested = path_from_utf8(settings_.csv_folder()) / "Klassenarbeit.zkl";
        }
    }
    const std::optional<fs::path> chosen =
        desktop_.choose_save_file("Klassenarbeit speichern unter", suggested, CLASS_TEST_FILTER);
    if (!chosen) {
        return;
    }
    const fs::path target = with_extension(*chosen, CLASS_TEST_EXTENSION);
    if (open_elsewhere_ && open_elsewhere_(target)) {
        desktop_.warning("Speichern unter", "Die Datei " + quoted_path(target) +
                                                " ist in einem anderen Fenster geöffnet. "
                                                "Bitte einen anderen Namen wählen.");
        return;
    }
    if (!may_write_target(desktop_, "Speichern unter", *chosen, target)) {
        return;
    }
    std::optional<fs::path> kept;
    try {
        kept = document_.save_as(target);
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    if (kept) {
        desktop_.warning("Speichern unter",
                         "Die Klassenarbeit ist gespeichert, aber die alte Datei " +
                             quoted_path(*kept) + " konnte nicht entfernt werden.");
    }
}

void ClassTestCommands::import_class_list() {
    const std::optional<fs::path> chosen = desktop_.choose_open_file(
        "Klassenliste importieren",
        "Klassenlisten (*.txt *.csv);;Alle Dateien (*)", path_from_utf8(settings_.csv_folder()));
    if (!chosen) {
        return;
    }
    try {
        add_names(read_class_list(*chosen), "Klassenliste importieren");
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
    }
}

void ClassTestCommands::take_names_from_test() {
    const std::optional<fs::path>& file = document_.file();
    const std::optional<fs::path> chosen = desktop_.choose_open_file(
        "Namen aus früherer Klassenarbeit", CLASS_TEST_FILTER,
        file ? file->parent_path() : path_from_utf8(settings_.csv_folder()));
    if (!chosen) {
        return;
    }
    try {
        add_names(pupil_names(read_class_test(*chosen)), "Namen aus früherer Klassenarbeit");
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
    }
}

void ClassTestCommands::add_names(const std::vector<std::string>& names,
                                  const std::string& what) {
    if (names.empty()) {
        desktop_.information("Keine Namen", "In der Datei wurden keine Namen gefunden.");
        return;
    }
    ClassTest after = document_.test();
    add_pupils(after, names);
    document_.edit(std::move(after), qs(what));
}

void ClassTestCommands::save_key_as_template() {
    const ClassTest& test = document_.test();
    const TestKind kind = test.head.kind;
    const std::string suggested =
        test.key.name == CUSTOM_KEY_NAME || template_name_problem(test.key.name, kind)
            ? std::string()
            : test.key.name;
    const std::optional<std::string> typed = desktop_.ask_text(
        "Schlüssel als Vorlage speichern", "Name der Vorlage:", suggested);
    if (!typed) {
        return;
    }
    const std::string name(strip_spaces(*typed));
    if (const std::optional<std::string> problem = template_name_problem(name, kind)) {
        desktop_.error("Fehler", *problem);
        return;
    }
    if (template_exists(name, kind) &&
        !desktop_.ask_yes_no("Vorlage ersetzen",
                             "Die Vorlage " + quoted_text(name) + " gibt es schon. Ersetzen?")) {
        return;
    }
    try {
        if (const std::optional<fs::path> kept = save_template(name, test.key, kind)) {
            desktop_.warning("Vorlagen",
                             "Die bisherige Vorlagendatei war nicht lesbar und wurde als " +
                                 quoted_path(*kept) + " aufbewahrt.");
        }
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    if (templates_changed_) {
        templates_changed_();
    }
    // The test now grades with that template, by name too.
    ClassTest after = document_.test();
    after.key.name = name;
    document_.edit(std::move(after), QStringLiteral("Schlüssel"));
}

void ClassTestCommands::transfer() {
    if (document_.evaluation().graded == 0) {
        desktop_.information("In Ergebnistabelle übernehmen",
                             "Es gibt noch keine bewerteten Ergebnisse zum Übernehmen.");
        return;
    }
    const std::optional<TimeStamp>& transferred_at = document_.test().transferred_at;
    if (transferred_at &&
        !desktop_.ask_yes_no("In Ergebnistabelle übernehmen",
                             "Diese Klassenarbeit wurde am " + time_stamp_text(*transferred_at) +
                                 " bereits übernommen. Noch einmal übernehmen?")) {
        return;
    }
    const TransferOutcome outcome = transfer_to_result_logs(document_.test(), settings_);
    if (!outcome.failure.empty()) {
        desktop_.error("Fehler",
                       nothing_transferred(document_.evaluation().graded, outcome.failure));
        return;
    }
    // The rows are in the log, so the test's file says so at once, before any box can wait
    // for the teacher: killed within the autosave's second, the program would leave a test
    // that does not know, and the next transfer would write every row again without asking.
    document_.record_transfer(now());
    document_.write_now();
    for (const TornRow& torn : outcome.torn) {
        tell_about_torn_row(desktop_, torn);
    }
    desktop_.information("In Ergebnistabelle übernehmen",
                         results_were(outcome.rows_written) +
                             " in die Ergebnistabelle übernommen.");
}

void ClassTestCommands::make_rule_default() {
    try {
        set_default_weak_test_rule(settings_, document_.test().rule);
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    desktop_.information("Als Standard", "Neue Klassenarbeiten folgen jetzt dieser Regel.");
}

}  // namespace zensomat
