#include "ui/modes/mode_view.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "grading/grade_notation.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/torn_row_notice.hpp"
#include "ui/modes/result_panel.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat {

ModeView::ModeView(QWidget* parent, const Settings& settings, DesktopServices& desktop,
                   ResultLog log)
    : QFrame(parent),
      actions_(parent, settings, desktop, log),
      window_parent_(parent),
      settings_(settings),
      desktop_(desktop),
      log_(log),
      rows_(new QGridLayout(this)) {
    rows_->setContentsMargins(16, 16, 16, 16);
    rows_->setVerticalSpacing(0);
    apply_style();
}

QGridLayout* ModeView::add_input_frame(const QString& title) {
    auto* frame = new QGroupBox(title, this);
    frame->setObjectName(QStringLiteral("inputs"));
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(2, 1);  // labels and fields stay at the left when the frame is wide
    rows_->addWidget(frame, 0, 0);
    rows_->addItem(new QSpacerItem(0, 12), 1, 0);
    return grid;
}

void ModeView::add_button_row(const QString& key_button_text, const char* key_button_name) {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("buttons"));
    auto* row = new QGridLayout(frame);
    row->setContentsMargins(0, 0, 0, 8);
    row->setHorizontalSpacing(14);  // 4 px beside each widget, each column 6 px wider

    auto* key_button = new QPushButton(key_button_text, frame);
    key_button->setObjectName(QLatin1String(key_button_name));
    connect(key_button, &QPushButton::clicked, this, [this] { open_key_dialog(); });
    row->addWidget(key_button, 0, 0);

    auto* calculate_button = new QPushButton(QStringLiteral("Note berechnen"), frame);
    calculate_button->setObjectName(QStringLiteral("calculate_button"));
    connect(calculate_button, &QPushButton::clicked, this, [this] { calculate(); });
    row->addWidget(calculate_button, 0, 1);

    auto* overview = new QPushButton(QStringLiteral("📋 Übersicht"), frame);
    overview->setObjectName(QStringLiteral("overview_button"));
    auto* menu = new QMenu(overview);
    menu->setObjectName(QStringLiteral("overview_menu"));
    menu->setTearOffEnabled(false);
    fill_menu(menu);
    overview->setMenu(menu);
    row->addWidget(overview, 0, 2);

    rows_->addWidget(frame, 2, 0, Qt::AlignLeft);
}

void ModeView::fill_menu(QMenu* menu) {
    const auto add = [&](const char* text, const char* name, auto action) {
        QAction* entry = menu->addAction(QString::fromUtf8(text));
        entry->setObjectName(QLatin1String(name));
        connect(entry, &QAction::triggered, this, action);
    };
    add("🆕  Änderungen anzeigen", "show_changelog_action", [this] { actions_.show_changelog(); });
    menu->addSeparator();
    add("💬  Feedback / Fehler melden", "send_feedback_action", [this] { actions_.send_feedback(); });
    menu->addSeparator();
    add("📊  Notenspiegel anzeigen", "show_distribution_action", [this] { show_distribution(); });
    add("🔁  Notenspiegel zurücksetzen", "reset_distribution_action",
        [this] { reset_distribution(); });
    add("📄  Endergebnis öffnen", "open_result_log_action", [this] { actions_.open_result_log(); });
    add("📘  Gesamtübersicht (CSV + PDF) erstellen", "create_overview_action",
        [this] { actions_.create_overview(); });

    const auto delete_result_log = [&] {
        add("🗑️  Tabelle Endergebnis löschen", "delete_result_log_action",
            [this] { actions_.delete_result_log(); });
    };
    const auto delete_all_results = [&] {
        add("🗑️  Gesamtübersicht löschen", "delete_all_results_action",
            [this] { actions_.delete_all_results(); });
    };
    // The points view keeps both deletions behind the separator, its own table first;
    // the dictation view puts the overview's deletion before it.
    if (log_ == ResultLog::Points) {
        menu->addSeparator();
        delete_result_log();
        delete_all_results();
    } else {
        delete_all_results();
        menu->addSeparator();
        delete_result_log();
    }
}

void ModeView::add_info_line(const QString& text) {
    info_label_ = new QLabel(text, this);
    info_label_->setObjectName(QStringLiteral("info_label"));
    set_text_colour(info_label_, HINT_COLOUR);
    info_label_->setContentsMargins(0, 8, 0, 0);
    // A long key (the fifteen error limits) wraps between its parts instead of widening
    // the window beyond a small screen.
    info_label_->setWordWrap(true);
    info_label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows_->addWidget(info_label_, 3, 0);
}

void ModeView::add_result_panel(const std::vector<QString>& grade_texts) {
    result_panel_ = new ResultPanel(this);
    result_panel_->reserve_room_for(grade_texts);
    rows_->addItem(new QSpacerItem(0, 10), 4, 0);
    rows_->addWidget(result_panel_, 5, 0);
}

void ModeView::show_info(const std::string& text) { info_label_->setText(qs(text)); }

void ModeView::show_grade(const std::string& text) { result_panel_->show_grade(qs(text)); }

void ModeView::set_calculated(bool done) {
    if (result_panel_) {
        result_panel_->set_calculated(done);
    }
}

void ModeView::mark_stale() { set_calculated(false); }

void ModeView::animate_grade(int base_grade) { result_panel_->animate_grade(base_grade); }

void ModeView::run_calculation(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& error) {
        desktop_.error("Fehler", error.what());
    }
}

void ModeView::finish_calculation(std::string_view grade, const std::optional<TornRow>& torn) {
    try {
        animate_grade(base_grade(grade));
    } catch (const std::exception&) {
        // The grade is shown and logged; a missing animation changes nothing of that.
    }
    // The notice comes first: its box takes the focus from the field, which counts as a
    // change of the inputs, and the row it speaks of was written all the same.
    if (torn) {
        tell_about_torn_row(desktop_, *torn);
    }
    set_calculated(true);
}

void ModeView::watch_for_changes(QLineEdit* field) {
    field->installEventFilter(this);
    // Typing, pasting from the context menu or with the middle mouse button.
    connect(field, &QLineEdit::textEdited, this, [this] { mark_stale(); });
}

void ModeView::calculate_on_return(QLineEdit* field) {
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
        swallow_return_release_in_ = field;
        calculate();
    });
}

bool ModeView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool is_return = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (is_return && watched == swallow_return_release_in_) {
            swallow_return_release_in_ = nullptr;
        } else {
            mark_stale();
        }
    } else if (event->type() == QEvent::FocusOut) {
        mark_stale();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace zensomat
