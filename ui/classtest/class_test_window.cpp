#include "ui/classtest/class_test_window.hpp"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenuBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "classtest/key_presets.hpp"
#include "classtest/pupil_edits.hpp"
#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "ui/classtest/class_test_head_form.hpp"
#include "ui/classtest/class_test_table_model.hpp"
#include "ui/classtest/class_test_table_view.hpp"
#include "ui/classtest/evaluation_panel.hpp"
#include "ui/classtest/key_editor.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/printouts/printout_menu.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

using Column = ClassTestTableModel::Column;

constexpr QAbstractItemView::EditTriggers TABLE_EDIT_TRIGGERS =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;

// What changes the test. The transfer too: a read-only test cannot note that it went into
// the result logs, and the program that has it open may transfer it as well; its editable
// copy can be transferred instead.
constexpr const char* EDITING_ACTIONS[] = {
    "import_list_action", "names_from_test_action", "transfer_action",
    "paste_action",       "remove_pupils_action",   "move_up_action",
    "move_down_action",   "sort_by_name_action",    "sort_by_entry_action",
    "sort_by_result_action",
};

// Runs a paste into the test; false, after telling why, when the pasted text is refused.
bool pasted_into(DesktopServices& desktop, const std::function<void()>& paste) {
    try {
        paste();
        return true;
    } catch (const Error& refusal) {
        desktop.error("Fehler", std::string("Der eingefügte Text wird nicht übernommen: ") +
                                    refusal.what());
        return false;
    }
}

}  // namespace

std::string class_test_window_title(const ClassTest& test, bool write_pending, bool read_only) {
    return class_test_title(test) + " – Klassenarbeit" + (write_pending ? "*" : "") +
           (read_only ? " (schreibgeschützt)" : "");
}

ClassTestWindow::ClassTestWindow(Settings& settings, DesktopServices& desktop,
                                 ClassTest class_test, std::optional<std::filesystem::path> file,
                                 QWidget* parent)
    : QMainWindow(parent),
      desktop_(desktop),
      document_(new ClassTestDocument(settings, std::move(class_test), std::move(file), this)),
      commands_(settings, desktop, *document_),
      model_(new ClassTestTableModel(this)) {
    setObjectName(QStringLiteral("class_test_window"));
    if (parent) {
        setWindowFlag(Qt::Window);
    }
    build_layout();
    build_menus();

    connect(document_, &ClassTestDocument::changed, this, &ClassTestWindow::show_document);
    connect(document_, &ClassTestDocument::write_state_changed, this,
            &ClassTestWindow::update_title);
    connect(document_, &ClassTestDocument::write_failed, this,
            [this](const std::string& reason) { desktop_.error("Fehler", reason); });
    connect(document_, &ClassTestDocument::read_only_ended, this, &ClassTestWindow::show_access);
    commands_.set_templates_changed([this] { key_editor_->reload_presets(); });

    // Every widget hands what the teacher did to the document as the test after it.
    head_form_->set_head_handler([this](const TestHead& head, const QString& what,
                                        QObject* source) {
        ClassTest after = test();
        if (head.kind != after.head.kind) {
            // The key's name belongs to the kind it was chosen for.
            after.key.name = preset_name_of(after.key, head.kind);
        }
        after.head = head;
        document_->edit(std::move(after), what, source);
    });
    model_->set_edit_handler(
        [this](ClassTest after, const QString& what) { document_->edit(std::move(after), what); });
    model_->set_refusal_handler(
        [this](const std::string& reason) { desktop_.warning("Eingabe zu lang", reason); });
    key_editor_->set_key_handler([this](const TestKey& key, QObject* source) {
        ClassTest after = test();
        after.key = key;
        document_->edit(std::move(after), QStringLiteral("Schlüssel"), source);
    });
    panel_->set_rule_handler([this](const WeakTestRuleChoice& rule, QObject* source) {
        ClassTest after = test();
        after.rule = rule;
        document_->edit(std::move(after), QStringLiteral("Regel"), source);
    });
    panel_->set_make_default_handler([this] { commands_.make_rule_default(); });

    show_document();
    show_access();
    set_column_widths();
    table_->horizontalHeader()->setStretchLastSection(true);
    resize(1016, 720);
    const bool is_new = test().pupils.empty();
    select_cell(0, model_->column_of(is_new ? Column::Name : Column::Result));
    // A test with pupils is worked in the table; a new one starts with its head.
    (is_new ? head_form_->first_field() : table_)->setFocus();
}

void ClassTestWindow::build_layout() {
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("class_test_content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);
    head_form_ = new ClassTestHeadForm(content);
    layout->addWidget(head_form_);
    key_editor_ = new KeyEditor(content);
    layout->addWidget(key_editor_);

    auto* lower = new QHBoxLayout;
    lower->setSpacing(10);
    table_ = new ClassTestTableView(content);
    table_->setObjectName(QStringLiteral("class_test_table"));
    table_->setAccessibleName(QStringLiteral("Schülerinnen und Schüler"));
    table_->setModel(model_);
    table_->setEditTriggers(TABLE_EDIT_TRIGGERS);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setTabKeyNavigation(true);
    table_->verticalHeader()->hide();
    table_->setWordWrap(false);
    lower->addWidget(table_, 1);
    panel_ = new EvaluationPanel(content);
    // The table gets the width; the rule line wraps.
    panel_->setMaximumWidth(260);
    lower->addWidget(panel_, 0);
    layout->addLayout(lower, 1);
    setCentralWidget(content);

    // Return in a cell commits it and goes on to the next pupil, as down a stack of papers.
    connect(table_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache) {
                    move_on_after_return();
                }
            });
    // Return on a cell that is not being edited starts editing it.
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if ((index.flags() & Qt::ItemIsEditable) && !document_->read_only()) {
            table_->edit(index);
        }
    });
}

QAction* ClassTestWindow::add_action(QMenu* menu, const QString& text, const char* name,
                                     const QList<QKeySequence>& shortcuts,
                                     std::function<void()> act) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(shortcuts);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
        // Acting on the test takes a result along that is typed without Return.
        table_->commit_typing();
        act();
    });
    return action;
}

void ClassTestWindow::build_menus() {
    QMenu* file_menu = menuBar()->addMenu(QStringLiteral("Datei"));
    file_menu->setObjectName(QStringLiteral("file_menu"));
    auto* new_action = new QAction(QStringLiteral("Neue Klassenarbeit"), this);
    new_action->setObjectName(QStringLiteral("new_test_action"));
    new_action->setShortcut(QKeySequence::New);
    connect(new_action, &QAction::triggered, this, &ClassTestWindow::new_test_requested);
    file_menu->addAction(new_action);
    add_action(file_menu, QStringLiteral("Öffnen …"), "open_action", {QKeySequence::Open}, [this] {
        if (const auto chosen = commands_.choose_test_to_open()) {
            emit open_requested(*chosen);
        }
    });
    add_action(file_menu, QStringLiteral("Speichern unter …"), "save_as_action",
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { commands_.save_as(); });
    file_menu->addSeparator();
    add_action(file_menu, QStringLiteral("Klassenliste importieren …"), "import_list_action",
               {QKeySequence(Qt::CTRL | Qt::Key_I)}, [this] { commands_.import_class_list(); });
    add_action(file_menu, QStringLiteral("Namen aus früherer Klassenarbeit …"),
               "names_from_test_action", {}, [this] { commands_.take_names_from_test(); });
    add_action(file_menu, QStringLiteral("Schlüssel als Vorlage speichern …"),
               "save_template_action", {}, [this] { commands_.save_key_as_template(); });
    file_menu->addSeparator();
    add_action(file_menu, QStringLiteral("In Ergebnistabelle übernehmen"), "transfer_action",
               {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { commands_.transfer(); });
    file_menu->addSeparator();
    new PrintoutMenu(file_menu, document_->settings(), desktop_, [this] {
        table_->commit_typing();
        return test();
    });
    file_menu->addSeparator();
    auto* close_action = new QAction(QStringLiteral("Schließen"), this);
    close_action->setObjectName(QStringLiteral("close_action"));
    close_action->setShortcut(QKeySequence::Close);
    connect(close_action, &QAction::triggered, this, &QWidget::close);
    file_menu->addAction(close_action);

    QMenu* edit_menu = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    edit_menu->setObjectName(QStringLiteral("edit_menu"));
    QUndoStack* steps = undo_stack();
    // Fixed texts: the stack's own actions would add the step's name.
    QAction* undo_action = add_action(edit_menu, QStringLiteral("Rückgängig"), "undo_action",
                                      {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                                      [steps] { steps->undo(); });
    undo_action->setEnabled(false);
    connect(steps, &QUndoStack::canUndoChanged, undo_action, &QAction::setEnabled);
    QAction* redo_action = add_action(edit_menu, QStringLiteral("Wiederholen"), "redo_action",
                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                       QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                      [steps] { steps->redo(); });
    redo_action->setEnabled(false);
    connect(steps, &QUndoStack::canRedoChanged, redo_action, &QAction::setEnabled);
    edit_menu->addSeparator();
    // Paste and Delete act on the table; inside a field they stay the field's own.
    QAction* paste_action = add_action(edit_menu, QStringLiteral("Einfügen"), "paste_action",
                                       {QKeySequence::Paste}, [this] { paste(); });
    QAction* remove_action =
        add_action(edit_menu, QStringLiteral("Schüler entfernen"), "remove_pupils_action",
                   {QKeySequence::Delete}, [this] { remove_pupils(); });
    QAction* up_action = add_action(edit_menu, QStringLiteral("Nach oben"), "move_up_action",
                                    {QKeySequence(Qt::ALT | Qt::Key_Up)},
                                    [this] { move_pupil(-1); });
    QAction* down_action = add_action(edit_menu, QStringLiteral("Nach unten"), "move_down_action",
                                      {QKeySequence(Qt::ALT | Qt::Key_Down)},
                                      [this] { move_pupil(1); });
    for (QAction* action : {paste_action, remove_action, up_action, down_action}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(action);
    }
    edit_menu->addSeparator();
    add_action(edit_menu, QStringLiteral("Sortieren nach Name"), "sort_by_name_action", {},
               [this] { sort(PupilOrder::Name, QStringLiteral("Sortieren nach Name")); });
    add_action(edit_menu, QStringLiteral("Sortieren nach Eingabe"), "sort_by_entry_action", {},
               [this] { sort(PupilOrder::Entry, QStringLiteral("Sortieren nach Eingabe")); });
    add_action(edit_menu, QStringLiteral("Sortieren nach Ergebnis"), "sort_by_result_action", {},
               [this] { sort(PupilOrder::Result, QStringLiteral("Sortieren nach Ergebnis")); });
}

void ClassTestWindow::show_document() {
    const ClassTest& shown = test();
    const bool columns_change = shown.head.kind != model_->test().head.kind;
    model_->set_test(shown, document_->evaluation());
    if (columns_change) {
        set_column_widths();
    }
    panel_->show_evaluation(document_->evaluation());
    panel_->show_rule(shown.rule);
    key_editor_->show_key(shown.key, shown.head.kind);
    head_form_->show_head(shown.head);
    update_title();
}

void ClassTestWindow::show_access() {
    const bool editable = !document_->read_only();
    for (const char* name : EDITING_ACTIONS) {
        findChild<QAction*>(QLatin1String(name))->setEnabled(editable);
    }
    table_->setEditTriggers(editable ? TABLE_EDIT_TRIGGERS : QAbstractItemView::NoEditTriggers);
    // Fields stay readable and their text can be copied; choices are greyed out.
    for (QWidget* part : {static_cast<QWidget*>(head_form_), static_cast<QWidget*>(key_editor_),
                          static_cast<QWidget*>(panel_)}) {
        for (QLineEdit* field : part->findChildren<QLineEdit*>()) {
            field->setReadOnly(!editable);
        }
        for (QAbstractSpinBox* field : part->findChildren<QAbstractSpinBox*>()) {
            field->setReadOnly(!editable);
        }
        for (QComboBox* box : part->findChildren<QComboBox*>()) {
            box->setEnabled(editable);
        }
    }
    update_title();
}

void ClassTestWindow::update_title() {
    setWindowTitle(
        qs(class_test_window_title(test(), write_pending(), document_->read_only())));
}

void ClassTestWindow::set_column_widths() {
    // Fit on a small screen beside the panel; "Bemerkung" takes what is left.
    const int widths[] = {36, 150, 56, 60, 130, 120, 40};
    for (int column = 0; column < model_->columnCount(); ++column) {
        const Column kind = model_->column_kind(column);
        if (kind != Column::Remark) {
            table_->setColumnWidth(column, widths[static_cast<int>(kind)]);
        }
    }
}

void ClassTestWindow::closeEvent(QCloseEvent* event) {
    table_->commit_typing();
    if (write_pending() && !document_->write_now()) {
        const bool leave = desktop_.ask_yes_no(
            "Klassenarbeit schließen",
            "Die Klassenarbeit konnte nicht gespeichert werden:\n" + document_->last_failure() +
                "\n\nTrotzdem schließen? Die letzten Änderungen gehen dann verloren.");
        if (!leave) {
            event->ignore();
            return;
        }
        document_->discard_pending();
    }
    event->accept();
}

int ClassTestWindow::current_row() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : model_->pupil_rows();
}

void ClassTestWindow::select_cell(int row, int column) {
    const QModelIndex index = model_->index(row, column);
    if (index.isValid()) {
        table_->setCurrentIndex(index);
    }
}

void ClassTestWindow::move_on_after_return() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) {
        return;
    }
    const Column column = model_->column_kind(current.column());
    if (column != Column::Result && column != Column::Name) {
        return;
    }
    const QModelIndex next = model_->index(current.row() + 1, current.column());
    if (next.isValid() && (next.flags() & Qt::ItemIsEditable)) {
        table_->setCurrentIndex(next);
        table_->edit(next);
    }
}

void ClassTestWindow::paste() {
    const std::string text = utf8(QApplication::clipboard()->text());
    if (strip_spaces(text).empty()) {
        return;
    }
    const QModelIndex current = table_->currentIndex();
    const int row = current_row();
    ClassTest after = test();
    if (current.isValid() && model_->column_kind(current.column()) == Column::Result &&
        row < model_->pupil_rows()) {
        // A column of results from a spreadsheet fills the results from this pupil down.
        if (pasted_into(desktop_,
                        [&] { paste_results(after, static_cast<std::size_t>(row), text); })) {
            document_->edit(std::move(after), QStringLiteral("Einfügen"));
        }
        return;
    }
    std::size_t pasted = 0;
    if (!pasted_into(desktop_,
                     [&] { pasted = paste_pupils(after, static_cast<std::size_t>(row), text); }) ||
        pasted == 0) {
        return;
    }
    document_->edit(std::move(after), QStringLiteral("Einfügen"));
    select_cell(row + static_cast<int>(pasted), model_->column_of(Column::Name));
}

void ClassTestWindow::remove_pupils() {
    std::set<std::size_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
        if (index.row() < model_->pupil_rows()) {
            rows.insert(static_cast<std::size_t>(index.row()));
        }
    }
    if (rows.empty()) {
        const int row = current_row();
        if (row >= model_->pupil_rows()) {
            return;
        }
        rows.insert(static_cast<std::size_t>(row));
    }
    const int column = std::max(0, table_->currentIndex().column());
    ClassTest after = test();
    zensomat::remove_pupils(after, rows);
    document_->edit(std::move(after), QStringLiteral("Schüler entfernen"));
    select_cell(std::min(static_cast<int>(*rows.begin()), model_->pupil_rows()), column);
}

void ClassTestWindow::move_pupil(int by) {
    const int row = current_row();
    const int column = std::max(0, table_->currentIndex().column());
    ClassTest after = test();
    if (!zensomat::move_pupil(after, static_cast<std::size_t>(row), by)) {
        return;
    }
    document_->edit(std::move(after),
                    by < 0 ? QStringLiteral("Nach oben") : QStringLiteral("Nach unten"));
    select_cell(row + by, column);
}

void ClassTestWindow::sort(PupilOrder order, const QString& what) {
    ClassTest after = test();
    sort_pupils(after, order);
    document_->edit(std::move(after), what);
}

}  // namespace zensomat
