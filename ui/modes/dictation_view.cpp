#include "ui/modes/dictation_view.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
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
#include "storage/result_recording.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/torn_row_notice.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/dialogs/error_limits_dialog.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {

// "gut (2-)  –  2.5 Fehler"
std::string grade_text(std::string_view description, double errors) {
    return std::string(description) + "  –  " + number_text(errors) + " Fehler";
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
    for (const std::string_view grade : GRADES) {
        texts.push_back(qs(grade_text(grade_description(grade), count)));
    }
    return texts;
}

}  // namespace

DictationView::DictationView(QWidget* parent, const Settings& settings, DesktopServices& desktop)
    : ModeView(parent, settings, desktop, ResultLog::Dictation), limits_(load_error_limits()) {
    setObjectName(QStringLiteral("dictation_view"));
    build_layout();
}

void DictationView::build_layout() {
    QGridLayout* inputs = add_input_frame(QStringLiteral("Eingaben (Diktat / Fehler)"));
    QWidget* frame = inputs->parentWidget();
    name_field_ = make_field(frame, "name_field", 25, false);
    topic_field_ = make_field(frame, "topic_field", 25, false);
    kind_box_ = new QComboBox(frame);
    kind_box_->setObjectName(QStringLiteral("kind_box"));
    for (const std::string_view kind : DICTATION_KINDS) {
        kind_box_->addItem(qs(kind));
    }
    kind_box_->setEditable(false);
    kind_box_->setMinimumContentsLength(22);
    kind_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    errors_field_ = make_field(frame, "errors_field", 10, true, QStringLiteral("0"));
    add_labelled_row(inputs, 0, QStringLiteral("Name:"), name_field_);
    add_labelled_row(inputs, 1, QStringLiteral("Thema:"), topic_field_);
    add_labelled_row(inputs, 2, QStringLiteral("Art:"), kind_box_);
    add_labelled_row(inputs, 3, QStringLiteral("Fehlerzahl:"), errors_field_);

    add_button_row(QStringLiteral("Notengrenzen"), "error_limits_button");
    add_info_line(qs(info_text()));
    add_result_panel(widest_grade_texts());

    calculate_on_return(errors_field_);
    for (QLineEdit* field : {name_field_, topic_field_, errors_field_}) {
        watch_for_changes(field);
    }
    connect(kind_box_, &QComboBox::activated, this, [this] { mark_stale(); });
    set_calculated(false);
}

std::string DictationView::info_text() const {
    std::string text = "Fehlergrenzen:  ";
    for (std::size_t i = 0; i < limits_.size(); ++i) {
        if (i > 0) {
            text += "   ";
        }
        text += limits_[i].grade + "≤" + number_text(limits_[i].max_errors);
    }
    return text;
}

void DictationView::open_key_dialog() {
    new ErrorLimitsDialog(window_parent(), limits_,
                          [this](const ErrorLimits& limits) { set_limits(limits); }, desktop());
}

void DictationView::set_limits(const ErrorLimits& limits) {
    limits_ = limits;
    show_info(info_text());
}

void DictationView::calculate() {
    run_calculation([this] {
        const double errors = parse_decimal_input(utf8(errors_field_->text()));
        const GradedDictation graded =
            grade_dictation({utf8(name_field_->text()), utf8(topic_field_->text()),
                             utf8(kind_box_->currentText()), errors},
                            limits_);
        show_grade(grade_text(graded.description, graded.errors));
        finish_calculation(graded.grade, record(settings(), graded));
    });
}

void DictationView::show_distribution() {
    std::optional<LogDistribution> distribution;
    try {
        distribution = read_dictation_distribution(settings());
    } catch (const Error&) {
        return;  // an unreadable log: no window, no message
    }
    if (!distribution) {
        desktop().information("Leer", "Noch keine Diktat-Ergebnisse vorhanden.");
        return;
    }
    if (distribution->grades.total() == 0) {
        desktop().information("Leer", "Keine gültigen Noten in der Datei gefunden.");
    } else {
        auto* window = new DistributionWindow(window_parent(),
                                              QStringLiteral("📊 Notenspiegel – Diktate"),
                                              QStringLiteral("📊  Notenspiegel – Diktate"),
                                              distribution->grades);
        window->show();
    }
    if (distribution->torn) {
        tell_about_torn_row(desktop(), *distribution->torn);
    }
}

void DictationView::reset_distribution() {
    try {
        const std::filesystem::path log = dictation_log_file(settings());
        if (!path_exists(log)) {
            desktop().information("Info", "Noch keine Diktat-Ergebnisse vorhanden.");
            return;
        }
        if (!desktop().ask_standard_question("Zurücksetzen",
                                             "Möchtest du die Diktat-Ergebnisse (CSV) löschen?",
                                             DefaultAnswer::No)) {
            return;
        }
        if (path_exists(log)) {  // vanished in the meantime: nothing left to do
            delete_file(log);
        }
        desktop().information("Zurückgesetzt", "Die Datei wurde gelöscht.");
    } catch (const Error&) {
        // The folder cannot be made or the log cannot be deleted: the log stays, silently.
    }
}

}  // namespace zensomat
