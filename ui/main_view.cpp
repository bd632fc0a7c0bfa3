#include "ui/main_view.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include "ui/diktat_gui.hpp"
#include "ui/logo.hpp"
#include "ui/noten_gui.hpp"
#include "ui/qt_text.hpp"
#include "ui/storage_folders_dialog.hpp"
#include "ui/style.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

MainView::MainView(QMainWindow* main_window, Settings& settings, DesktopServices& desktop)
    : QObject(main_window), root(main_window), settings_(settings), desktop_(desktop) {
    root->setWindowTitle(qs(APP_NAME) + QStringLiteral("  –  v") + qs(VERSION));
    // Not resizable by the user; the window follows its content instead.
    root->layout()->setSizeConstraint(QLayout::SetFixedSize);
    apply_style();
    build_menu();

    auto* outer = new QFrame(root);
    outer->setObjectName(QStringLiteral("outer"));
    auto* outer_grid = new QGridLayout(outer);
    outer_grid->setContentsMargins(16, 16, 16, 16);
    root->setCentralWidget(outer);

    build_header(outer);

    content = new QFrame(outer);
    content->setObjectName(QStringLiteral("content"));
    auto* content_grid = new QGridLayout(content);
    content_grid->setContentsMargins(0, 0, 0, 0);
    outer_grid->addWidget(content, 1, 0, Qt::AlignCenter);

    _show_start();
}

void MainView::build_menu() {
    QMenu* menu = root->menuBar()->addMenu(QStringLiteral("Einstellungen"));
    menu->setObjectName(QStringLiteral("menu_einstellungen"));
    menu->setTearOffEnabled(false);
    QAction* entry = menu->addAction(QStringLiteral("Speicherorte (CSV / PDF)…"));
    entry->setObjectName(QStringLiteral("action_speicherorte"));
    connect(entry, &QAction::triggered, this,
            [this] { open_storage_folders_dialog(root, settings_, desktop_); });
}

void MainView::build_header(QWidget* outer) {
    auto* header = new QFrame(outer);
    header->setObjectName(QStringLiteral("header"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    static_cast<QGridLayout*>(outer->layout())->addWidget(header, 0, 0);

    auto* logo = new QLabel(header);
    try {
        logo->setPixmap(logo_pixmap(100, root->devicePixelRatio()));
        logo->setObjectName(QStringLiteral("header_logo"));
        logo->setAccessibleName(QStringLiteral("Kreidora"));
    } catch (const std::exception&) {
        logo->setText(QStringLiteral("Kreidora"));
        logo->setObjectName(QStringLiteral("header_brand"));
        set_label_font(logo, 18, true);
    }
    grid->addWidget(logo, 0, 0);

    auto* buttons = new QFrame(header);
    buttons->setObjectName(QStringLiteral("mode_buttons"));
    auto* row = new QGridLayout(buttons);
    row->setContentsMargins(4, 0, 4, 0);
    row->setHorizontalSpacing(8);
    const std::pair<const char*, const char*> modes[] = {
        {"Lernzielkontrolle (Punkte)", "punkte"}, {"Diktat (Fehler)", "diktat"}};
    int column = 0;
    for (const auto& [text, modus] : modes) {
        auto* button = new QPushButton(QString::fromUtf8(text), buttons);
        button->setObjectName(QStringLiteral("mode_") + QLatin1String(modus));
        const std::string mode_name = modus;
        connect(button, &QPushButton::clicked, this, [this, mode_name] { wechsel_modus(mode_name); });
        row->addWidget(button, 0, column++);
    }
    grid->addWidget(buttons, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(2, 1);
}

void MainView::_clear_content() {
    // Top-level windows parented to the content area are among its children too.
    const auto children = content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
    view = nullptr;
}

void MainView::_show_start() {
    _clear_content();
    auto* frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("start"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 16, 16, 16);

    auto* title = new QLabel(QStringLiteral("Bitte Modus wählen:"), frame);
    title->setObjectName(QStringLiteral("start_title"));
    set_label_font(title, 12);
    title->setContentsMargins(0, 8, 0, 8);
    grid->addWidget(title, 0, 0);

    auto* modes = new QLabel(QStringLiteral("• Lernzielkontrolle: Bewertung nach Punkten\n"
                                            "• Diktat: Bewertung nach Fehlerzahl"),
                             frame);
    modes->setObjectName(QStringLiteral("start_modes"));
    set_text_colour(modes, HINT_COLOUR);
    grid->addWidget(modes, 1, 0);

    static_cast<QGridLayout*>(content->layout())->addWidget(frame, 0, 0);
}

void MainView::wechsel_modus(const std::string& modus) {
    _clear_content();
    if (modus == "punkte") {
        view = new NotenGUI(content, settings_, desktop_);
    } else if (modus == "diktat") {
        view = new DiktatGUI(content, settings_, desktop_);
    } else {
        _show_start();
        return;
    }
    static_cast<QGridLayout*>(content->layout())->addWidget(view, 0, 0);
}

}  // namespace zensomat
