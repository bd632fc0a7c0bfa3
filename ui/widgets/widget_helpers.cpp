#include "ui/widgets/widget_helpers.hpp"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "common/number_text.hpp"
#include "common/unicode.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

QGridLayout* framed_grid(QWidget* window, int padding) {
    auto* outer = new QGridLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* frame = new QFrame(window);
    outer->addWidget(frame, 0, 0);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(padding, padding, padding, padding);
    return grid;
}

void set_width_in_chars(QWidget* widget, int chars) {
    const QFontMetrics metrics(widget->font());
    const int text = metrics.horizontalAdvance(QLatin1Char('0')) * chars;
    const int frame = widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    widget->setFixedWidth(text + 2 * frame + 6);
}

QLabel* add_labelled_row(QGridLayout* grid, int row, const QString& label_text, QWidget* field,
                         Qt::Alignment field_alignment, int column) {
    auto* label = new QLabel(label_text);
    label->setBuddy(field);
    grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, column + 1, field_alignment | Qt::AlignVCenter);
    return label;
}

QLineEdit* make_field(QWidget* parent, const char* object_name, int chars, bool right_aligned,
                      const QString& preset) {
    auto* field = new QLineEdit(preset, parent);
    field->setObjectName(QLatin1String(object_name));
    set_width_in_chars(field, chars);
    if (right_aligned) {
        field->setAlignment(Qt::AlignRight);
    }
    return field;
}

std::string stripped_text(const QLineEdit* field) {
    return std::string(strip_spaces(utf8(field->text())));
}

DialogButtons add_cancel_and_save(QDialog* dialog, QGridLayout* grid, int row,
                                  std::function<void()> save) {
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    cancel->setObjectName(QStringLiteral("cancel_button"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* save_button = new QPushButton(QStringLiteral("Speichern"), dialog);
    save_button->setObjectName(QStringLiteral("save_button"));
    QObject::connect(save_button, &QPushButton::clicked, dialog, std::move(save));
    for (QPushButton* button : {cancel, save_button}) {
        button->setAutoDefault(false);
    }
    grid->addItem(new QSpacerItem(0, 10), row, 0);
    grid->addWidget(cancel, row + 1, 0, Qt::AlignLeft);
    grid->addWidget(save_button, row + 1, 1, Qt::AlignRight);
    return {cancel, save_button};
}

QString percent_text(int count, int total) {
    const double share = static_cast<double>(count) / total * 100.0;
    return qs(fixed_text(share, 1)) + QStringLiteral(" %");
}

}  // namespace zensomat
