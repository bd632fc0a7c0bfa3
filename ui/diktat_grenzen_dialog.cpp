#include "ui/diktat_grenzen_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "grading/error_limits_file.hpp"
#include "ui/desktop_services.hpp"
#include "ui/qt_text.hpp"
#include "ui/style.hpp"
#include "ui/widget_helpers.hpp"

namespace zensomat {

DiktatGrenzenDialog::DiktatGrenzenDialog(QWidget* master, const ErrorLimits& limits,
                                         std::function<void(const ErrorLimits&)> on_save,
                                         DesktopServices& desktop)
    : QDialog(master), grenzen(limits), on_save_(std::move(on_save)), desktop_(desktop) {
    setObjectName(QStringLiteral("grenzen_dialog"));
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
    for (const auto& limit : grenzen) {
        _ordered_keys.push_back(limit.grade);
        QLineEdit* entry = make_entry(this, "grenze", 10, true, qs(number_text(limit.max_errors)));
        entry->setObjectName(QStringLiteral("grenze_") + qs(limit.grade));
        add_labelled_row(grid, row++, QStringLiteral("Note ") + qs(limit.grade) + QLatin1Char(':'),
                         entry);
        entries.emplace_back(limit.grade, entry);
    }
    if (grenzen.empty()) {
        // A hand-edited limits file can hold no grades at all; say what that means.
        auto* none = new QLabel(QStringLiteral("Es sind keine Notengrenzen festgelegt.\n"
                                               "Jede Fehlerzahl ergibt die Note 6."),
                                this);
        none->setObjectName(QStringLiteral("keine_grenzen"));
        grid->addWidget(none, row++, 0, 1, 2);
    }

    auto* hint = new QLabel(
        QStringLiteral("Hinweis: Werte müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …)"), this);
    hint->setObjectName(QStringLiteral("hinweis"));
    set_text_colour(hint, LIMITS_HINT_COLOUR);
    hint->setContentsMargins(0, 8, 0, 2);
    grid->addWidget(hint, row++, 0, 1, 2);

    add_cancel_and_save(this, grid, row, [this] { _save(); });

    show();
}

void DiktatGrenzenDialog::_save() {
    ErrorLimits neu;
    try {
        for (const auto& [note, entry] : entries) {
            neu.push_back({note, parse_decimal_input(utf8(entry->text()))});
        }
    } catch (const std::exception&) {
        desktop_.error("Fehler", "Bitte gültige Zahlen eingeben (z. B. 1.5).");
        return;
    }
    for (std::size_t i = 0; i + 1 < neu.size(); ++i) {
        if (!(neu[i].max_errors <= neu[i + 1].max_errors)) {
            desktop_.error("Fehler", "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …).");
            return;
        }
    }
    try {
        save_error_limits(neu);
        on_save_(neu);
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
