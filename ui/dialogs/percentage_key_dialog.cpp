#include "ui/dialogs/percentage_key_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "grading/percentage_key_file.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

PercentageKeyDialog::PercentageKeyDialog(QWidget* parent, const PercentageKey& key,
                                         std::function<void(const PercentageKey&)> on_save,
                                         DesktopServices& desktop)
    : QDialog(parent), on_save_(std::move(on_save)), desktop_(desktop) {
    setObjectName(QStringLiteral("percentage_key_dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Prozente ändern"));
    setWindowModality(Qt::ApplicationModal);

    QGridLayout* grid = framed_grid(this, 12);
    grid->setHorizontalSpacing(8);

    auto* heading = new QLabel(QStringLiteral("Prozentgrenzen (ab %):"), this);
    set_label_font(heading, 10, true);
    heading->setContentsMargins(0, 4, 0, 4);
    grid->addWidget(heading, 0, 0, 1, 2);

    for (int grade = 1; grade <= 6; ++grade) {
        const auto found = key.find(grade);
        const QString value = found == key.end() ? QString() : qs(fixed_text(found->second, 1));
        const std::string name = "grade_" + std::to_string(grade) + "_field";
        QLineEdit* field = make_field(this, name.c_str(), 10, false, value);
        add_labelled_row(grid, grade, QStringLiteral("Note %1:").arg(grade), field);
        fields_[grade] = field;
    }

    add_cancel_and_save(this, grid, 7, [this] { save(); });

    show();
}

void PercentageKeyDialog::save() {
    PercentageKey key;
    try {
        for (const auto& [grade, field] : fields_) {
            key[grade] = parse_decimal_input(utf8(field->text()));
        }
    } catch (const Error&) {
        desktop_.error("Fehler", "Bitte gültige Zahlen eingeben.");
        return;
    }
    if (!is_strictly_falling(key)) {
        desktop_.error("Fehler", std::string(NOT_FALLING_KEY_TEXT));
        return;
    }
    try {
        save_percentage_key(key);
        on_save_(key);
    } catch (const Error& error) {
        // The numbers were fine; the teacher must learn why the file was not written.
        desktop_.error("Fehler", error.what());
        return;
    } catch (const std::exception&) {
        desktop_.error("Fehler", "Bitte gültige Zahlen eingeben.");
        return;
    }
    accept();
}

}  // namespace zensomat
