#include "ui/noten_gui.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <string_view>
#include <vector>

#include "common/decimal_input.hpp"
#include "common/number_text.hpp"
#include "grading/grade_notation.hpp"
#include "grading/percentage_key_file.hpp"
#include "storage/result_logs.hpp"
#include "ui/desktop_services.hpp"
#include "ui/distribution_window.hpp"
#include "ui/percentage_key_dialog.hpp"
#include "ui/qt_text.hpp"
#include "ui/widget_helpers.hpp"

namespace zensomat {

NotenGUI::NotenGUI(QWidget* parent, const Settings& result_settings,
                   DesktopServices& desktop_services)
    : ModeView(parent, result_settings, desktop_services, ResultLog::Noten),
      schluessel(load_percentage_key()) {
    setObjectName(QStringLiteral("noten_gui"));
    _layout();
}

void NotenGUI::_layout() {
    QGridLayout* inputs = add_input_frame(QStringLiteral("Eingaben (Punkte)"));
    inputs->parentWidget()->setObjectName(QStringLiteral("eingaben_punkte"));
    QWidget* frame = inputs->parentWidget();
    e_name = make_entry(frame, "e_name", 25, false);
    e_fach = make_entry(frame, "e_fach", 25, false);
    e_max = make_entry(frame, "e_max", 10, true, QStringLiteral("50"));
    e_punkte = make_entry(frame, "e_punkte", 10, true);
    add_labelled_row(inputs, 0, QStringLiteral("Name:"), e_name);
    add_labelled_row(inputs, 1, QStringLiteral("Fach:"), e_fach);
    add_labelled_row(inputs, 2, QStringLiteral("Maximalpunkte:"), e_max);
    add_labelled_row(inputs, 3, QStringLiteral("Erreichte Punkte:"), e_punkte);

    add_button_row(QStringLiteral("Prozente ändern"), "btn_prozente");
    add_info_line(qs(_format_info()));
    std::vector<QString> grade_texts;
    for (const std::string_view note : GRADES) {
        grade_texts.push_back(qs(grade_description(note)));
    }
    add_result_panel(grade_texts);

    calculate_on_return(e_punkte);
    for (QLineEdit* field : {e_name, e_fach, e_max, e_punkte}) {
        watch_for_changes(field);
    }
    _set_calc_status(false);
}

std::string NotenGUI::_format_info() const {
    std::string text = "Prozentgrenzen:";
    for (int grade = 1; grade <= 6; ++grade) {
        std::string value = fixed_text(schluessel.at(grade), 0);
        if (value == "-0") {
            value = "0";  // a whole number has no negative zero
        }
        text += "  " + std::to_string(grade) + ":" + value;
    }
    return text;
}

void NotenGUI::_open_prozente() {
    new PercentageKeyDialog(root, schluessel, [this](const PercentageKey& s) { _update_schluessel(s); },
                      desktop);
}

void NotenGUI::_update_schluessel(const PercentageKey& s) {
    schluessel = s;
    lbl_info->setText(qs(_format_info()));
}

void NotenGUI::_berechnen() {
    run_calculation([this] {
        const std::string name = stripped_text(e_name);
        const std::string fach = stripped_text(e_fach);
        const double max_p = parse_decimal_input(utf8(e_max->text()));
        const double punkte = parse_decimal_input(utf8(e_punkte->text()));
        const std::string note = PointsGrader(max_p, schluessel).grade(punkte);
        const std::string beschreibung = grade_description(note);
        lbl_note->setText(qs(beschreibung));
        statistik.add_grade(note);
        const std::optional<TornRow> torn = append_points_row(
            settings, {name.empty() ? "-" : name, fach.empty() ? "-" : fach, punkte, note,
                       beschreibung});
        finish_calculation(base_grade(note));
        if (torn) {
            tell_about_torn_row(desktop, *torn);
        }
    });
}

void NotenGUI::_zeige_spiegel() {
    if (statistik.total() == 0) {
        desktop.information("Leer", "Noch keine Noten berechnet.");
        return;
    }
    auto* window = new DistributionWindow(root, QStringLiteral("Notenspiegel"),
                                          QStringLiteral("Notenspiegel"), statistik);
    window->show();
}

void NotenGUI::_reset_spiegel() {
    statistik.clear();
    desktop.information("Zurückgesetzt", "Der Notenspiegel wurde auf 0 gesetzt.");
}

}  // namespace zensomat
