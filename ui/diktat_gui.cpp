#include "ui/diktat_gui.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>
#include <string_view>
#include <vector>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/number_text.hpp"
#include "grading/error_limits_file.hpp"
#include "grading/grade_notation.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"
#include "ui/desktop_services.hpp"
#include "ui/error_limits_dialog.hpp"
#include "ui/distribution_window.hpp"
#include "ui/qt_text.hpp"
#include "ui/widget_helpers.hpp"

namespace zensomat {

namespace {

std::string stripped_or_dash(const QLineEdit* entry) {
    const std::string text = stripped_text(entry);
    return text.empty() ? "-" : text;
}

// "gut (2-)  –  2.5 Fehler"
std::string grade_text(std::string_view beschreibung, double fehler) {
    return std::string(beschreibung) + "  –  " + number_text(fehler) + " Fehler";
}

// Every description with the widest count of up to two digits before the point, which
// the default limits and any sensible change of them stay within.
std::vector<QString> widest_grade_texts() {
    QFont bold = QApplication::font();
    bold.setBold(true);  // as the grade label
    const QFontMetrics metrics(bold);
    const auto widest_digit = [&](int from) {
        int widest = from;
        for (int digit = from + 1; digit <= 9; ++digit) {
            if (metrics.horizontalAdvance(QChar(u'0' + digit)) >
                metrics.horizontalAdvance(QChar(u'0' + widest))) {
                widest = digit;
            }
        }
        return widest;
    };
    const double count = widest_digit(1) * 10 + widest_digit(0) + 0.5;  // "88.5", say
    std::vector<QString> texts;
    for (const std::string_view note : GRADES) {
        texts.push_back(qs(grade_text(grade_description(note), count)));
    }
    return texts;
}

}  // namespace

DiktatGUI::DiktatGUI(QWidget* parent, const Settings& result_settings,
                     DesktopServices& desktop_services)
    : ModeView(parent, result_settings, desktop_services, ResultLog::Diktat),
      grenzen(load_error_limits()) {
    setObjectName(QStringLiteral("diktat_gui"));
    _layout();
}

void DiktatGUI::_layout() {
    QGridLayout* inputs = add_input_frame(QStringLiteral("Eingaben (Diktat / Fehler)"));
    QWidget* frame = inputs->parentWidget();
    frame->setObjectName(QStringLiteral("eingaben_diktat"));
    e_name = make_entry(frame, "e_name", 25, false);
    e_thema = make_entry(frame, "e_thema", 25, false);
    cmb_art = new QComboBox(frame);
    cmb_art->setObjectName(QStringLiteral("cmb_art"));
    for (const std::string_view art : ARTEN) {
        cmb_art->addItem(qs(art));
    }
    cmb_art->setEditable(false);
    cmb_art->setMinimumContentsLength(22);
    cmb_art->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    e_fehler = make_entry(frame, "e_fehler", 10, true, QStringLiteral("0"));
    add_labelled_row(inputs, 0, QStringLiteral("Name:"), e_name);
    add_labelled_row(inputs, 1, QStringLiteral("Thema:"), e_thema);
    add_labelled_row(inputs, 2, QStringLiteral("Art:"), cmb_art);
    add_labelled_row(inputs, 3, QStringLiteral("Fehlerzahl:"), e_fehler);

    add_button_row(QStringLiteral("Notengrenzen"), "btn_grenzen");
    add_info_line(qs(_format_info()));
    add_result_panel(widest_grade_texts());

    calculate_on_return(e_fehler);
    for (QLineEdit* field : {e_name, e_thema, e_fehler}) {
        watch_for_changes(field);
    }
    connect(cmb_art, &QComboBox::activated, this, [this] { _mark_dirty(); });
    _set_calc_status(false);
}

std::string DiktatGUI::_format_info() const {
    std::string text = "Fehlergrenzen:  ";
    for (std::size_t i = 0; i < grenzen.size(); ++i) {
        if (i > 0) {
            text += "   ";
        }
        text += grenzen[i].grade + "≤" + number_text(grenzen[i].max_errors);
    }
    return text;
}

void DiktatGUI::_open_grenzen() {
    new ErrorLimitsDialog(root, grenzen, [this](const ErrorLimits& s) { _update_grenzen(s); },
                            desktop);
}

void DiktatGUI::_update_grenzen(const ErrorLimits& s) {
    grenzen = s;
    lbl_info->setText(qs(_format_info()));
}

void DiktatGUI::_berechnen() {
    run_calculation([this] {
        const std::string name = stripped_or_dash(e_name);
        const std::string thema = stripped_or_dash(e_thema);
        const std::string art = utf8(cmb_art->currentText());
        const double fehler = parse_decimal_input(utf8(e_fehler->text()));
        if (fehler < 0) {
            throw Error("Fehlerzahl darf nicht negativ sein.");
        }
        const std::string note = grade_for_errors(fehler, grenzen);
        const std::string beschreibung = grade_description(note);
        lbl_note->setText(qs(grade_text(beschreibung, fehler)));
        const std::optional<TornRow> torn =
            append_dictation_row(settings, {name, thema, art, fehler, note, beschreibung});
        finish_calculation(base_grade(note));
        if (torn) {
            tell_about_torn_row(desktop, *torn);
        }
    });
}

void DiktatGUI::_zeige_spiegel() {
    std::optional<LogDistribution> distribution;
    try {
        distribution = read_dictation_distribution(settings);
    } catch (const Error&) {
        return;  // an unreadable log: no window, no message
    }
    if (!distribution) {
        desktop.information("Leer", "Noch keine Diktat-Ergebnisse vorhanden.");
        return;
    }
    if (distribution->grades.total() == 0) {
        desktop.information("Leer", "Keine gültigen Noten in der Datei gefunden.");
    } else {
        auto* window = new DistributionWindow(root, QStringLiteral("📊 Notenspiegel – Diktate"),
                                              QStringLiteral("📊  Notenspiegel – Diktate"),
                                              distribution->grades);
        window->show();
    }
    if (distribution->torn) {
        tell_about_torn_row(desktop, *distribution->torn);
    }
}

void DiktatGUI::_reset_spiegel() {
    try {
        const std::filesystem::path log = dictation_log_file(settings);
        if (!path_exists(log)) {
            desktop.information("Info", "Noch keine Diktat-Ergebnisse vorhanden.");
            return;
        }
        if (!desktop.ask_standard_question("Zurücksetzen",
                                           "Möchtest du die Diktat-Ergebnisse (CSV) löschen?",
                                           DefaultAnswer::No)) {
            return;
        }
        if (path_exists(log)) {  // vanished in the meantime: nothing left to do
            delete_file(log);
        }
        desktop.information("Zurückgesetzt", "Die Datei wurde gelöscht.");
    } catch (const Error&) {
        // The folder cannot be made or the log cannot be deleted: the log stays, silently.
    }
}

}  // namespace zensomat
