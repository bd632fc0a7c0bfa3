#include "ui/frage_ja_nein.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/qt_text.hpp"
#include "ui/widget_helpers.hpp"

namespace zensomat {

FrageJaNeinDialog::FrageJaNeinDialog(QWidget* main_window, const std::string& titel,
                                     const std::string& text, DefaultAnswer default_answer)
    : QDialog(main_window) {
    setObjectName(QStringLiteral("frage_ja_nein"));
    setWindowTitle(qs(titel));
    setModal(true);

    auto* grid = new QGridLayout(this);
    // 10 px beside each button and below the row.
    grid->setContentsMargins(10, 0, 10, 10);
    grid->setHorizontalSpacing(20);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto* label = new QLabel(qs(text), this);
    label->setObjectName(QStringLiteral("frage_text"));
    label->setWordWrap(true);
    label->setContentsMargins(12, 12, 12, 12);
    label->setFixedWidth(320 + 2 * 12);  // lines wrap at 320 px inside the margin
    grid->addWidget(label, 0, 0, 1, 2);

    ja_ = new QPushButton(QStringLiteral("Ja"), this);
    ja_->setObjectName(QStringLiteral("ja"));
    nein_ = new QPushButton(QStringLiteral("Nein"), this);
    nein_->setObjectName(QStringLiteral("nein"));
    for (QPushButton* button : {ja_, nein_}) {
        set_width_in_chars(button, 10);
    }
    grid->addWidget(ja_, 1, 0, Qt::AlignCenter);
    grid->addWidget(nein_, 1, 1, Qt::AlignCenter);
    QPushButton* default_button = default_answer == DefaultAnswer::Yes ? ja_ : nein_;
    default_button->setDefault(true);
    default_button->setFocus();

    connect(ja_, &QPushButton::clicked, this, &QDialog::accept);
    connect(nein_, &QPushButton::clicked, this, &QDialog::reject);
}

bool frage_ja_nein(QWidget* main_window, const std::string& titel, const std::string& text,
                   DefaultAnswer default_answer) {
    FrageJaNeinDialog dialog(main_window, titel, text, default_answer);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace zensomat
