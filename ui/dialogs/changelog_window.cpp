#include "ui/dialogs/changelog_window.hpp"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat {

ChangelogWindow::ChangelogWindow(QWidget* parent, const std::string& text)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("changelog_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("📜 Änderungen (Changelog)"));
    resize(500, 400);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 6);
    layout->setSpacing(6);

    auto* area = new QPlainTextEdit(this);
    area->setObjectName(QStringLiteral("changelog_text"));
    area->setAccessibleName(QStringLiteral("Änderungen"));
    set_label_font(area, 10);
    area->setWordWrapMode(QTextOption::WordWrap);
    area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    area->setPlainText(qs(text));
    area->setReadOnly(true);
    layout->addWidget(area, 1);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("close_button"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

}  // namespace zensomat
