#include "ui/desktop/yes_no_dialog.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

YesNoDialog::YesNoDialog(QWidget* main_window, const std::string& title, const std::string& text,
                         DefaultAnswer default_answer)
    : QDialog(main_window) {
    setObjectName(QStringLiteral("yes_no_dialog"));
    setWindowTitle(qs(title));
    setModal(true);

    auto* grid = new QGridLayout(this);
    // 10 px beside each button and below the row.
    grid->setContentsMargins(10, 0, 10, 10);
    grid->setHorizontalSpacing(20);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto* label = new QLabel(qs(text), this);
    label->setObjectName(QStringLiteral("question_label"));
    label->setWordWrap(true);
    label->setContentsMargins(12, 12, 12, 12);
    label->setFixedWidth(320 + 2 * 12);  // lines wrap at 320 px inside the margin
    grid->addWidget(label, 0, 0, 1, 2);

    auto* yes = new QPushButton(QStringLiteral("Ja"), this);
    yes->setObjectName(QStringLiteral("yes_button"));
    auto* no = new QPushButton(QStringLiteral("Nein"), this);
    no->setObjectName(QStringLiteral("no_button"));
    for (QPushButton* button : {yes, no}) {
        set_width_in_chars(button, 10);
    }
    grid->addWidget(yes, 1, 0, Qt::AlignCenter);
    grid->addWidget(no, 1, 1, Qt::AlignCenter);
    QPushButton* default_button = default_answer == DefaultAnswer::Yes ? yes : no;
    default_button->setDefault(true);
    default_button->setFocus();

    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool ask_yes_no(QWidget* main_window, const std::string& title, const std::string& text,
                DefaultAnswer default_answer) {
    YesNoDialog dialog(main_window, title, text, default_answer);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace zensomat
