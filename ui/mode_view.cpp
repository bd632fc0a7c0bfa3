#include "ui/mode_view.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "ui/desktop_services.hpp"
#include "ui/result_panel.hpp"
#include "ui/style.hpp"

namespace zensomat {

ModeView::ModeView(QWidget* parent, const Settings& result_settings,
                   DesktopServices& desktop_services, ResultLog log)
    : QFrame(parent),
      actions(parent, result_settings, desktop_services, log),
      root(parent),
      settings(result_settings),
      desktop(desktop_services),
      rows_(new QGridLayout(this)),
      log_(log) {
    rows_->setContentsMargins(16, 16, 16, 16);
    rows_->setVerticalSpacing(0);
    apply_style();
}

QGridLayout* ModeView::add_input_frame(const QString& title) {
    auto* frame = new QGroupBox(title, this);
    frame->setObjectName(QStringLiteral("eingaben"));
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

    auto* calculate = new QPushButton(QStringLiteral("Note berechnen"), frame);
    calculate->setObjectName(QStringLiteral("btn_berechnen"));
    connect(calculate, &QPushButton::clicked, this, [this] { _berechnen(); });
    row->addWidget(calculate, 0, 1);

    auto* overview = new QPushButton(QStringLiteral("📋 Übersicht"), frame);
    overview->setObjectName(QStringLiteral("btn_uebersicht"));
    auto* menu = new QMenu(overview);
    menu->setObjectName(QStringLiteral("menu_uebersicht"));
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
    add("🆕  Änderungen anzeigen", "action_changelog", [this] { actions._zeige_changelog(); });
    menu->addSeparator();
    add("💬  Feedback / Fehler melden", "action_feedback",
        [this] { actions._zeige_feedback_dialog(); });
    menu->addSeparator();
    add("📊  Notenspiegel anzeigen", "action_spiegel", [this] { _zeige_spiegel(); });
    add("🔁  Notenspiegel zurücksetzen", "action_spiegel_reset", [this] { _reset_spiegel(); });
    add("📄  Endergebnis öffnen", "action_oeffnen", [this] { actions._oeffne_csv(); });
    add("📘  Gesamtübersicht (CSV + PDF) erstellen", "action_gesamt",
        [this] { actions._gesamtuebersicht(); });

    const auto delete_table = [&] {
        add("🗑️  Tabelle Endergebnis löschen", "action_csv_loeschen",
            [this] { actions._csv_loeschen(); });
    };
    const auto delete_all = [&] {
        add("🗑️  Gesamtübersicht löschen", "action_gesamt_loeschen",
            [this] { actions._gesamtuebersicht_loeschen(); });
    };
    // The points view keeps both deletions behind the separator, its own table first;
    // the dictation view puts the overview's deletion before it.
    if (log_ == ResultLog::Noten) {
        menu->addSeparator();
        delete_table();
        delete_all();
    } else {
        delete_all();
        menu->addSeparator();
        delete_table();
    }
}

void ModeView::add_info_line(const QString& text) {
    lbl_info = new QLabel(text, this);
    lbl_info->setObjectName(QStringLiteral("lbl_info"));
    set_text_colour(lbl_info, HINT_COLOUR);
    lbl_info->setContentsMargins(0, 8, 0, 0);
    // A long key (the fifteen error limits) wraps between its parts instead of widening
    // the window beyond a small screen.
    lbl_info->setWordWrap(true);
    lbl_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows_->addWidget(lbl_info, 3, 0);
}

void ModeView::add_result_panel(const std::vector<QString>& grade_texts) {
    result_panel = new ResultPanel(this);
    result_panel->reserve_room_for(grade_texts);
    lbl_note = result_panel->lbl_note;
    lbl_calc_status = result_panel->lbl_calc_status;
    rows_->addItem(new QSpacerItem(0, 10), 4, 0);
    rows_->addWidget(result_panel, 5, 0);
}

void ModeView::_set_calc_status(bool done) {
    if (result_panel) {
        result_panel->_set_calc_status(done);
    }
}

void ModeView::_mark_dirty() { _set_calc_status(false); }

void ModeView::_animate_note(int grundnote) { result_panel->_animate_note(grundnote); }

void ModeView::run_calculation(const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& error) {
        desktop.error("Fehler", error.what());
    }
}

void ModeView::finish_calculation(int grundnote) {
    try {
        _animate_note(grundnote);
    } catch (const std::exception&) {
        // The grade is shown and logged; a missing animation changes nothing of that.
    }
    _set_calc_status(true);
}

void ModeView::watch_for_changes(QLineEdit* field) {
    field->installEventFilter(this);
    // Typing, pasting from the context menu or with the middle mouse button.
    connect(field, &QLineEdit::textEdited, this, [this] { _mark_dirty(); });
}

void ModeView::calculate_on_return(QLineEdit* field) {
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
        swallow_return_release_in_ = field;
        _berechnen();
    });
}

bool ModeView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool is_return = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (is_return && watched == swallow_return_release_in_) {
            swallow_return_release_in_ = nullptr;
        } else {
            _mark_dirty();
        }
    } else if (event->type() == QEvent::FocusOut) {
        _mark_dirty();
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace zensomat
