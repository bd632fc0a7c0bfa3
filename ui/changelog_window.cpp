#include "ui/changelog_window.hpp"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "ui/qt_text.hpp"
#include "ui/style.hpp"

namespace zensomat {

std::string read_changelog(const std::filesystem::path& file) {
    const std::string bytes = read_whole_file(file);
    if (!is_valid_utf8(bytes)) {
        throw Error("Die Datei " + quoted_path(file) + " ist nicht in UTF-8 gespeichert.");
    }
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            text += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += bytes[i];
        }
    }
    return text;
}

ChangelogWindow::ChangelogWindow(QWidget* parent, const std::string& text)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("changelog"));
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
    close->setObjectName(QStringLiteral("changelog_close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

}  // namespace zensomat
