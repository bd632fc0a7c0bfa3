#include "ui/modes/main_view.hpp"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include "ui/classtest/class_test_windows.hpp"
#include "ui/dialogs/storage_folders_dialog.hpp"
#include "ui/modes/dictation_view.hpp"
#include "ui/modes/points_view.hpp"
#include "ui/widgets/logo.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

MainView::MainView(QMainWindow* main_window, Settings& settings, DesktopServices& desktop)
    : QObject(main_window),
      main_window_(main_window),
      class_tests_(new ClassTestWindows(settings, desktop, main_window)),
      settings_(settings),
      desktop_(desktop) {
    main_window_->setWindowTitle(qs(APP_NAME) + QStringLiteral("  –  v") + qs(VERSION));
    // Not resizable by the user; the window follows its content instead.
    main_window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    apply_style();
    build_menu();

    auto* outer = new QFrame(main_window_);
    outer->setObjectName(QStringLiteral("outer"));
    auto* outer_grid = new QGridLayout(outer);
    outer_grid->setContentsMargins(16, 16, 16, 16);
    main_window_->setCentralWidget(outer);

    build_header(outer);

    content_ = new QFrame(outer);
    content_->setObjectName(QStringLiteral("content"));
    auto* content_grid = new QGridLayout(content_);
    content_grid->setContentsMargins(0, 0, 0, 0);
    outer_grid->addWidget(content_, 1, 0, Qt::AlignCenter);

    show_start_text();
    main_window_->installEventFilter(this);
}

bool MainView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == main_window_ && event->type() == QEvent::Close && !class_tests_->close_all()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

ModeView* MainView::current_view() const { return view_; }

void MainView::build_menu() {
    QMenu* menu = main_window_->menuBar()->addMenu(QStringLiteral("Einstellungen"));
    menu->setObjectName(QStringLiteral("settings_menu"));
    menu->setTearOffEnabled(false);
    QAction* entry = menu->addAction(QStringLiteral("Speicherorte (CSV / PDF)…"));
    entry->setObjectName(QStringLiteral("storage_folders_action"));
    connect(entry, &QAction::triggered, this,
            [this] { open_storage_folders_dialog(main_window_, settings_, desktop_); });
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
        logo->setPixmap(logo_pixmap(100, main_window_->devicePixelRatio()));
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
    const struct {
        const char* text;
        const char* name;
        Mode mode;
    } modes[] = {{"Lernzielkontrolle (Punkte)", "points_mode_button", Mode::Points},
                 {"Diktat (Fehler)", "dictation_mode_button", Mode::Dictation}};
    int column = 0;
    for (const auto& [text, name, mode] : modes) {
        auto* button = new QPushButton(QString::fromUtf8(text), buttons);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, mode] { switch_mode(mode); });
        row->addWidget(button, 0, column++);
    }
    auto* class_test = new QPushButton(QStringLiteral("Klassenarbeit …"), buttons);
    class_test->setObjectName(QStringLiteral("class_test_button"));
    connect(class_test, &QPushButton::clicked, this, [this] { class_tests_->open_new(); });
    row->addWidget(class_test, 0, column);
    grid->addWidget(buttons, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnStretch(2, 1);
}

void MainView::clear_content() {
    // Top-level windows parented to the content area are among its children too.
    const auto children = content_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        delete child;
    }
    view_ = nullptr;
}

void MainView::show_start_text() {
    clear_content();
    auto* frame = new QFrame(content_);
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

    static_cast<QGridLayout*>(content_->layout())->addWidget(frame, 0, 0);
}

void MainView::switch_mode(Mode mode) {
    clear_content();
    switch (mode) {
        case Mode::Points:
            view_ = new PointsView(content_, settings_, desktop_);
            break;
        case Mode::Dictation:
            view_ = new DictationView(content_, settings_, desktop_);
            break;
        case Mode::Start:
            show_start_text();
            return;
    }
    static_cast<QGridLayout*>(content_->layout())->addWidget(view_, 0, 0);
}

}  // namespace zensomat
