#include "ui/dialogs/error_limits_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "grading/error_limits_file.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {

// "grade_2_plus_field" for "2+", "grade_2_minus_field" for "2-".
std::string field_name(const std::string& grade) {
    std::string name = "grade_";
    for (const char c : grade) {
        name += c == '+' ? std::string("_plus") : c == '-' ? std::string("_minus") : std::string(1, c);
    }
    return name + "_field";
}

}  // namespace

ErrorLimitsDialog::ErrorLimitsDialog(QWidget* parent, const ErrorLimits& limits,
                                     std::function<void(const ErrorLimits&)> on_save,
                                     DesktopServices& desktop)
    : QDialog(parent), on_save_(std::move(on_save)), desktop_(desktop) {
    setObjectName(QStringLiteral("error_limits_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Notengrenzen (Fehler)"));
    setWindowModality(Qt::ApplicationModal);

    QGridLayout* grid = framed_grid(this, 12);
    grid->setHorizontalSpacing(8);

    auto* heading = new QLabel(QStringLiteral("Maximale Fehlerzahl pro Note:"), this);
    set_label_font(heading, 10, true);
    heading->setContentsMargins(0, 4, 0, 4);
    grid->addWidget(heading, 0, 0, 1, 2);

    int row = 1;
    for (const ErrorLimit& limit : limits) {
        QLineEdit* field = make_field(this, field_name(limit.grade).c_str(), 10, true,
                                      qs(number_text(limit.max_errors)));
        add_labelled_row(grid, row++, QStringLiteral("Note ") + qs(limit.grade) + QLatin1Char(':'),
                         field);
        fields_.emplace_back(limit.grade, field);
    }
    if (limits.empty()) {
        // A hand-edited limits file can hold no grades at all; say what that means.
        auto* none = new QLabel(QStringLiteral("Es sind keine Notengrenzen festgelegt.\n"
                                               "Jede Fehlerzahl ergibt die Note 6."),
                                this);
        none->setObjectName(QStringLiteral("no_limits_label"));
        grid->addWidget(none, row++, 0, 1, 2);
    }

    auto* hint = new QLabel(
        QStringLiteral("Hinweis: Werte müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …)"), this);
    hint->setObjectName(QStringLiteral("hint_label"));
    set_text_colour(hint, LIMITS_HINT_COLOUR);
    hint->setContentsMargins(0, 8, 0, 2);
    grid->addWidget(hint, row++, 0, 1, 2);

    add_cancel_and_save(this, grid, row, [this] { save(); });

    show();
}

void ErrorLimitsDialog::save() {
    ErrorLimits limits;
    try {
        for (const auto& [grade, field] : fields_) {
            limits.push_back({grade, parse_decimal_input(utf8(field->text()))});
        }
    } catch (const std::exception&) {
        desktop_.error("Fehler", "Bitte gültige Zahlen eingeben (z. B. 1.5).");
        return;
    }
    if (!is_not_falling(limits)) {
        desktop_.error("Fehler", std::string(FALLING_LIMITS_TEXT));
        return;
    }
    try {
        save_error_limits(limits);
        on_save_(limits);
    } catch (const Error& error) {
        // The numbers were fine; the teacher must learn why the file was not written.
        desktop_.error("Fehler", error.what());
        return;
    } catch (const std::exception&) {
        desktop_.error("Fehler", "Bitte gültige Zahlen eingeben (z. B. 1.5).");
        return;
    }
    accept();
}

}  // namespace zensomat
