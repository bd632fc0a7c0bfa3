#include "ui/start/update_notice.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/desktop/desktop_services.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "update/web_address.hpp"

namespace zensomat {

namespace {
constexpr int WIDTH = 420;
constexpr int HEIGHT = 280;
}  // namespace

UpdateNotice::UpdateNotice(QWidget* main_window, DesktopServices& desktop, const UpdateData& offer)
    : QDialog(main_window), desktop_(desktop), url_(offer.url) {
    setObjectName(QStringLiteral("update_notice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("🆕 Update verfügbar"));
    setWindowModality(Qt::ApplicationModal);

    auto* frame = new QFrame(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("Neue Version verfügbar:"), frame);
    title->setObjectName(QStringLiteral("title_label"));
    set_label_font(title, 12, true);
    column->addWidget(title, 0, Qt::AlignLeft);

    auto* version = new QLabel(QStringLiteral("Version ") + qs(offer.version), frame);
    version->setObjectName(QStringLiteral("version_label"));
    set_label_font(version, 11);
    column->addWidget(version, 0, Qt::AlignLeft);
    column->addSpacing(8);

    auto* notes = new QLabel(offer.notes.empty() ? QStringLiteral("Es liegt eine neue Version vor.")
                                                : qs(offer.notes),
                             frame);
    notes->setObjectName(QStringLiteral("notes_label"));
    notes->setWordWrap(true);
    notes->setTextFormat(Qt::PlainText);  // text from the network is never markup
    notes->setFixedWidth(380);
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(notes, 0, Qt::AlignLeft);
    column->addSpacing(16 + 4);

    auto* question =
        new QLabel(QStringLiteral("Möchtest du die neue Version jetzt herunterladen?"), frame);
    question->setObjectName(QStringLiteral("question_label"));
    set_label_font(question, 10);
    column->addWidget(question, 0, Qt::AlignLeft);
    column->addSpacing(16 + 8);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    auto* download = new QPushButton(QStringLiteral("⬇️  Jetzt herunterladen"), frame);
    download->setObjectName(QStringLiteral("download_button"));
    auto* later = new QPushButton(QStringLiteral("🔁  Später erinnern"), frame);
    later->setObjectName(QStringLiteral("remind_later_button"));
    auto* close = new QPushButton(QStringLiteral("❌  Schließen"), frame);
    close->setObjectName(QStringLiteral("close_button"));
    buttons->addWidget(download);
    buttons->addSpacing(8);
    buttons->addWidget(later);
    // At least 8 px between "Später erinnern" and "Schließen", however tight the row.
    buttons->addSpacerItem(new QSpacerItem(8, 0, QSizePolicy::MinimumExpanding));
    buttons->addWidget(close);
    column->addLayout(buttons);
    column->addStretch(1);

    // 420 × 280 px, unless larger fonts or another scale need more room: then the window
    // grows, so that no button is ever narrower than its text.
    const int width = std::max(WIDTH, outer->totalMinimumSize().width());
    const int height = std::max(HEIGHT, outer->hasHeightForWidth()
                                            ? outer->totalHeightForWidth(width)
                                            : outer->totalMinimumSize().height());
    setFixedSize(width, height);

    connect(download, &QPushButton::clicked, this, [this] { open_download(); });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* button : {download, later, close}) {
        button->setAutoDefault(false);
    }
}

void UpdateNotice::open_download() {
    const std::string url = url_;
    DesktopServices& desktop = desktop_;
    close();
    if (!url.empty() && is_web_address(url)) {
        desktop.open_url(url);
    }
}

}  // namespace zensomat
