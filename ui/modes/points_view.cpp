#include "ui/modes/points_view.hpp"

#include <QGridLayout>
#include <QLineEdit>

#include <string_view>
#include <vector>

#include "common/decimal_input.hpp"
#include "common/number_text.hpp"
#include "grading/grade_notation.hpp"
#include "grading/percentage_key_file.hpp"
#include "storage/result_recording.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/dialogs/distribution_window.hpp"
#include "ui/dialogs/percentage_key_dialog.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

PointsView::PointsView(QWidget* parent, const Settings& settings, DesktopServices& desktop)
    : ModeView(parent, settings, desktop, ResultLog::Points), key_(load_percentage_key()) {
    setObjectName(QStringLiteral("points_view"));
    build_layout();
}

void PointsView::build_layout() {
    QGridLayout* inputs = add_input_frame(QStringLiteral("Eingaben (Punkte)"));
    QWidget* frame = inputs->parentWidget();
    name_field_ = make_field(frame, "name_field", 25, false);
    subject_field_ = make_field(frame, "subject_field", 25, false);
    max_points_field_ = make_field(frame, "max_points_field", 10, true, QStringLiteral("50"));
    points_field_ = make_field(frame, "points_field", 10, true);
    add_labelled_row(inputs, 0, QStringLiteral("Name:"), name_field_);
    add_labelled_row(inputs, 1, QStringLiteral("Fach:"), subject_field_);
    add_labelled_row(inputs, 2, QStringLiteral("Maximalpunkte:"), max_points_field_);
    add_labelled_row(inputs, 3, QStringLiteral("Erreichte Punkte:"), points_field_);

    add_button_row(QStringLiteral("Prozente ändern"), "percentage_key_button");
    add_info_line(qs(info_text()));
    std::vector<QString> grade_texts;
    for (const std::string_view grade : GRADES) {
        grade_texts.push_back(qs(grade_description(grade)));
    }
    add_result_panel(grade_texts);

    calculate_on_return(points_field_);
    for (QLineEdit* field : {name_field_, subject_field_, max_points_field_, points_field_}) {
        watch_for_changes(field);
    }
    set_calculated(false);
}

std::string PointsView::info_text() const {
    std::string text = "Prozentgrenzen:";
    for (int grade = 1; grade <= 6; ++grade) {
        std::string value = fixed_text(key_.at(grade), 0);
        if (value == "-0") {
            value = "0";  // a whole number has no negative zero
        }
        text += "  " + std::to_string(grade) + ":" + value;
    }
    return text;
}

void PointsView::open_key_dialog() {
    new PercentageKeyDialog(window_parent(), key_,
                            [this](const PercentageKey& key) { set_key(key); }, desktop());
}

void PointsView::set_key(const PercentageKey& key) {
    key_ = key;
    show_info(info_text());
}

void PointsView::calculate() {
    run_calculation([this] {
        const double max_points = parse_decimal_input(utf8(max_points_field_->text()));
        const double points = parse_decimal_input(utf8(points_field_->text()));
        const GradedPoints graded = grade_points(
            {utf8(name_field_->text()), utf8(subject_field_->text()), max_points, points}, key_);
        show_grade(graded.description);
        distribution_.add_grade(graded.grade);
        finish_calculation(graded.grade, record(settings(), graded));
    });
}

void PointsView::show_distribution() {
    if (distribution_.total() == 0) {
        desktop().information("Leer", "Noch keine Noten berechnet.");
        return;
    }
    auto* window = new DistributionWindow(window_parent(), QStringLiteral("Notenspiegel"),
                                          QStringLiteral("Notenspiegel"), distribution_);
    window->show();
}

void PointsView::reset_distribution() {
    distribution_.clear();
    desktop().information("Zurückgesetzt", "Der Notenspiegel wurde auf 0 gesetzt.");
}

}  // namespace zensomat
