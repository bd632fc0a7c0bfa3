#include "ui/classtest/class_test_window.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <system_error>

#include "classtest/class_list.hpp"
#include "classtest/class_test_file.hpp"
#include "classtest/evaluation.hpp"
#include "classtest/key_presets.hpp"
#include "classtest/transfer.hpp"
#include "classtest/weak_test_rules.hpp"
#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "storage/settings.hpp"
#include "ui/classtest/class_test_command.hpp"
#include "ui/classtest/class_test_head_form.hpp"
#include "ui/classtest/class_test_table_model.hpp"
#include "ui/classtest/class_test_table_view.hpp"
#include "ui/classtest/evaluation_panel.hpp"
#include "ui/classtest/key_editor.hpp"
#include "ui/desktop/desktop_services.hpp"
#include "ui/desktop/save_target.hpp"
#include "ui/desktop/torn_row_notice.hpp"
#include "ui/printouts/printout_menu.hpp"
#include "ui/widgets/one_shot_timer.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

namespace fs = std::filesystem;

using Column = ClassTestTableModel::Column;

// Every change is on disk within this time; later changes ride along with the first.
constexpr int WRITE_DELAY_MS = 1000;
constexpr const char* CLASS_TEST_FILTER = "Klassenarbeiten (*.zkl)";

// "1 Ergebnis wurde", "2 Ergebnisse wurden".
std::string results_were(int count) {
    return std::to_string(count) + (count == 1 ? " Ergebnis wurde" : " Ergebnisse wurden");
}

// The same test as far as the teacher's edits go: the time of the last transfer is a fact,
// not an edit.
bool same_edits(ClassTest a, const ClassTest& b) {
    a.transferred_at = b.transferred_at;
    return a == b;
}

}  // namespace

std::string class_test_window_title(const ClassTest& test, bool write_pending) {
    return class_test_title(test) + " – Klassenarbeit" + (write_pending ? "*" : "");
}

ClassTestWindow::ClassTestWindow(Settings& settings, DesktopServices& desktop, ClassTest test,
                                 std::optional<fs::path> file, QWidget* parent)
    : QMainWindow(parent),
      settings_(settings),
      desktop_(desktop),
      test_(std::move(test)),
      file_(std::move(file)),
      undo_stack_(new QUndoStack(this)),
      model_(new ClassTestTableModel(this)) {
    setObjectName(QStringLiteral("class_test_window"));
    if (parent) {
        setWindowFlag(Qt::Window);
    }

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
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::SelectedClicked);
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

    head_form_->set_head_handler(
        [this](const TestHead& head, const QString& what, QObject* source) {
            ClassTest after = test_;
            if (head.kind != after.head.kind) {
                // The key's name belongs to the kind it was chosen for.
                after.key.name = preset_name_of(after.key, head.kind);
            }
            after.head = head;
            edit(std::move(after), what, source);
        });
    model_->set_edit_handler(
        [this](ClassTest after, const QString& what) { edit(std::move(after), what); });
    key_editor_->set_key_handler([this](const TestKey& key, QObject* source) {
        ClassTest after = test_;
        after.key = key;
        edit(std::move(after), QStringLiteral("Schlüssel"), source);
    });
    panel_->set_rule_handler([this](const WeakTestRuleChoice& rule, QObject* source) {
        ClassTest after = test_;
        after.rule = rule;
        edit(std::move(after), QStringLiteral("Regel"), source);
    });
    panel_->set_make_default_handler([this] { make_rule_default(); });
    // Return in a cell commits it and goes on to the next pupil, as down a stack of papers.
    connect(table_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache) {
                    move_on_after_return();
                }
            });
    // Return on a cell that is not being edited starts editing it.
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.flags() & Qt::ItemIsEditable) {
            table_->edit(index);
        }
    });

    build_menus();
    show_test(test_);
    set_column_widths();

    table_->horizontalHeader()->setStretchLastSection(true);
    resize(1016, 720);
    select_cell(0, model_->column_of(test_.pupils.empty() ? Column::Name : Column::Result));
    // A test with pupils is worked in the table; a new one starts with its head.
    (test_.pupils.empty() ? head_form_->first_field() : table_)->setFocus();
}

ClassTestWindow::~ClassTestWindow() {
    if (dirty_ && file_) {
        try {
            write_class_test(*file_, test_);
        } catch (const Error&) {
            // Too late to tell anyone; closing the window asked already.
        }
    }
}

QAction* ClassTestWindow::add_action(QMenu* menu, const QString& text, const char* name,
                                     const QList<QKeySequence>& shortcuts,
                                     void (ClassTestWindow::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(shortcuts);
    menu->addAction(action);
    connect(action, &QAction::triggered, this, [this, slot] {
        // Acting on the test takes a result along that is typed without Return.
        table_->commit_typing();
        (this->*slot)();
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
    add_action(file_menu, QStringLiteral("Öffnen …"), "open_action", {QKeySequence::Open},
               &ClassTestWindow::open_other);
    add_action(file_menu, QStringLiteral("Speichern unter …"), "save_as_action",
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, &ClassTestWindow::save_as);
    file_menu->addSeparator();
    add_action(file_menu, QStringLiteral("Klassenliste importieren …"), "import_list_action",
               {QKeySequence(Qt::CTRL | Qt::Key_I)}, &ClassTestWindow::import_class_list);
    add_action(file_menu, QStringLiteral("Namen aus früherer Klassenarbeit …"),
               "names_from_test_action", {}, &ClassTestWindow::take_names_from_test);
    add_action(file_menu, QStringLiteral("Schlüssel als Vorlage speichern …"),
               "save_template_action", {}, &ClassTestWindow::save_key_as_template);
    file_menu->addSeparator();
    add_action(file_menu, QStringLiteral("In Ergebnistabelle übernehmen"), "transfer_action",
               {QKeySequence(Qt::CTRL | Qt::Key_T)}, &ClassTestWindow::transfer);
    file_menu->addSeparator();
    new PrintoutMenu(file_menu, settings_, desktop_, [this] {
        table_->commit_typing();
        return test_;
    });
    file_menu->addSeparator();
    auto* close_action = new QAction(QStringLiteral("Schließen"), this);
    close_action->setObjectName(QStringLiteral("close_action"));
    close_action->setShortcut(QKeySequence::Close);
    connect(close_action, &QAction::triggered, this, &QWidget::close);
    file_menu->addAction(close_action);

    QMenu* edit_menu = menuBar()->addMenu(QStringLiteral("Bearbeiten"));
    edit_menu->setObjectName(QStringLiteral("edit_menu"));
    // Fixed texts: the stack's own actions would add the step's name.
    QAction* undo_action = add_action(edit_menu, QStringLiteral("Rückgängig"), "undo_action",
                                      {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                                      &ClassTestWindow::undo);
    undo_action->setEnabled(false);
    connect(undo_stack_, &QUndoStack::canUndoChanged, undo_action, &QAction::setEnabled);
    QAction* redo_action = add_action(edit_menu, QStringLiteral("Wiederholen"), "redo_action",
                                      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                       QKeySequence(Qt::CTRL | Qt::Key_Y)},
                                      &ClassTestWindow::redo);
    redo_action->setEnabled(false);
    connect(undo_stack_, &QUndoStack::canRedoChanged, redo_action, &QAction::setEnabled);
    edit_menu->addSeparator();
    // Paste and Delete act on the table; inside a field they stay the field's own.
    QAction* paste_action = add_action(edit_menu, QStringLiteral("Einfügen"), "paste_action",
                                       {QKeySequence::Paste}, &ClassTestWindow::paste);
    QAction* remove_action =
        add_action(edit_menu, QStringLiteral("Schüler entfernen"), "remove_pupils_action",
                   {QKeySequence::Delete}, &ClassTestWindow::remove_pupils);
    QAction* up_action = add_action(edit_menu, QStringLiteral("Nach oben"), "move_up_action",
                                    {QKeySequence(Qt::ALT | Qt::Key_Up)},
                                    &ClassTestWindow::move_up);
    QAction* down_action = add_action(edit_menu, QStringLiteral("Nach unten"), "move_down_action",
                                      {QKeySequence(Qt::ALT | Qt::Key_Down)},
                                      &ClassTestWindow::move_down);
    for (QAction* action : {paste_action, remove_action, up_action, down_action}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(action);
    }
    edit_menu->addSeparator();
    add_action(edit_menu, QStringLiteral("Sortieren nach Name"), "sort_by_name_action", {},
               &ClassTestWindow::sort_by_name);
    add_action(edit_menu, QStringLiteral("Sortieren nach Eingabe"), "sort_by_entry_action", {},
               &ClassTestWindow::sort_by_entry);
    add_action(edit_menu, QStringLiteral("Sortieren nach Ergebnis"), "sort_by_result_action", {},
               &ClassTestWindow::sort_by_result);
}

void ClassTestWindow::edit(ClassTest after, const QString& what, QObject* source) {
    if (same_edits(after, test_)) {
        return;
    }
    int merge_key = -1;
    if (source) {
        const auto [found, added] =
            merge_keys_.try_emplace(source, static_cast<int>(merge_keys_.size()) + 1);
        merge_key = found->second;
    }
    undo_stack_->push(new ClassTestCommand(
        what, test_, std::move(after),
        [this](const ClassTest& test) {
            ClassTest shown = test;
            shown.transferred_at = test_.transferred_at;
            show_test(shown);
            changed();
        },
        merge_key));
}

void ClassTestWindow::show_test(const ClassTest& test) {
    const bool columns_change = test.head.kind != model_->test().head.kind;
    test_ = test;
    model_->set_test(test_);
    if (columns_change) {
        set_column_widths();
    }
    panel_->show_evaluation(model_->evaluation());
    panel_->show_rule(test_.rule);
    key_editor_->show_key(test_.key, test_.head.kind);
    head_form_->show_head(test_.head);
    update_title();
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

void ClassTestWindow::changed() {
    if (!file_ && test_.pupils.empty()) {
        // A new test without pupils lives in the window only; it is nothing to keep yet.
        update_title();
        return;
    }
    dirty_ = true;
    if (!file_) {
        // Claims its name in the folder at once, so that a second new test takes another.
        write_now();
        return;
    }
    if (!write_scheduled_) {
        write_scheduled_ = true;
        schedule_once(WRITE_DELAY_MS, this, [this] {
            write_scheduled_ = false;
            if (dirty_) {
                write_now();
            }
        });
    }
    update_title();
}

bool ClassTestWindow::write_now() {
    try {
        if (!file_) {
            file_ = new_class_test_path(settings_, test_);
            write_class_test(*file_, test_);
            emit file_changed(*file_);
        } else {
            write_class_test(*file_, test_);
        }
    } catch (const Error& error) {
        last_failure_ = error.what();
        // Once per run of failures: the edits stay here, and the next change tries again.
        if (!failure_shown_) {
            failure_shown_ = true;
            desktop_.error("Fehler", last_failure_);
        }
        update_title();
        return false;
    }
    dirty_ = false;
    failure_shown_ = false;
    last_failure_.clear();
    update_title();
    return true;
}

void ClassTestWindow::update_title() { setWindowTitle(qs(class_test_window_title(test_, dirty_))); }

void ClassTestWindow::closeEvent(QCloseEvent* event) {
    table_->commit_typing();
    if (dirty_ && !write_now()) {
        const bool leave = desktop_.ask_yes_no(
            "Klassenarbeit schließen",
            "Die Klassenarbeit konnte nicht gespeichert werden:\n" + last_failure_ +
                "\n\nTrotzdem schließen? Die letzten Änderungen gehen dann verloren.");
        if (!leave) {
            event->ignore();
            return;
        }
        dirty_ = false;  // let go: the destructor must not write it after all
    }
    event->accept();
    emit closed();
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

void ClassTestWindow::open_other() {
    const std::optional<fs::path> chosen = desktop_.choose_open_file(
        "Klassenarbeit öffnen", std::string(CLASS_TEST_FILTER) + ";;Alle Dateien (*)",
        path_from_utf8(settings_.csv_folder()));
    if (chosen) {
        emit open_requested(*chosen);
    }
}

void ClassTestWindow::save_as() {
    fs::path suggested;
    if (file_) {
        suggested = *file_;
    } else {
        try {
            suggested = new_class_test_path(settings_, test_);
        } catch (const Error&) {
            suggested = path_from_utf8(settings_.csv_folder()) / "Klassenarbeit.zkl";
        }
    }
    const std::optional<fs::path> chosen =
        desktop_.choose_save_file("Klassenarbeit speichern unter", suggested, CLASS_TEST_FILTER);
    if (!chosen) {
        return;
    }
    const fs::path target = with_extension(*chosen, CLASS_TEST_EXTENSION);
    if (open_elsewhere_ && open_elsewhere_(target)) {
        desktop_.warning("Speichern unter", "Die Datei " + quoted_path(target) +
                                                " ist in einem anderen Fenster geöffnet. "
                                                "Bitte einen anderen Namen wählen.");
        return;
    }
    if (!may_write_target(desktop_, "Speichern unter", *chosen, target)) {
        return;
    }
    try {
        write_class_test(target, test_);
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    const std::optional<fs::path> old = file_;
    file_ = target;
    dirty_ = false;
    failure_shown_ = false;
    std::error_code same_error;
    if (old && !fs::equivalent(*old, target, same_error)) {
        std::error_code remove_error;
        fs::remove(*old, remove_error);
        if (remove_error) {
            desktop_.warning("Speichern unter",
                             "Die Klassenarbeit ist gespeichert, aber die alte Datei " +
                                 quoted_path(*old) + " konnte nicht entfernt werden.");
        }
    }
    update_title();
    emit file_changed(target);
}

void ClassTestWindow::import_class_list() {
    const std::optional<fs::path> chosen = desktop_.choose_open_file(
        "Klassenliste importieren",
        "Klassenlisten (*.txt *.csv);;Alle Dateien (*)", path_from_utf8(settings_.csv_folder()));
    if (!chosen) {
        return;
    }
    try {
        add_names(read_class_list(*chosen), QStringLiteral("Klassenliste importieren"));
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
    }
}

void ClassTestWindow::take_names_from_test() {
    const std::optional<fs::path> chosen = desktop_.choose_open_file(
        "Namen aus früherer Klassenarbeit", CLASS_TEST_FILTER,
        file_ ? file_->parent_path() : path_from_utf8(settings_.csv_folder()));
    if (!chosen) {
        return;
    }
    try {
        add_names(pupil_names(read_class_test(*chosen)),
                  QStringLiteral("Namen aus früherer Klassenarbeit"));
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
    }
}

void ClassTestWindow::add_names(const std::vector<std::string>& names, const QString& what) {
    if (names.empty()) {
        desktop_.information("Keine Namen", "In der Datei wurden keine Namen gefunden.");
        return;
    }
    ClassTest after = test_;
    for (const std::string& name : names) {
        Pupil pupil;
        pupil.name = name;
        pupil.entry_number = next_entry_number(after);
        after.pupils.push_back(std::move(pupil));
    }
    edit(std::move(after), what);
}

void ClassTestWindow::save_key_as_template() {
    const TestKind kind = test_.head.kind;
    const std::string suggested =
        test_.key.name == CUSTOM_KEY_NAME || template_name_problem(test_.key.name, kind)
            ? std::string()
            : test_.key.name;
    const std::optional<std::string> typed = desktop_.ask_text(
        "Schlüssel als Vorlage speichern", "Name der Vorlage:", suggested);
    if (!typed) {
        return;
    }
    const std::string name(strip_spaces(*typed));
    if (const std::optional<std::string> problem = template_name_problem(name, kind)) {
        desktop_.error("Fehler", *problem);
        return;
    }
    if (template_exists(name, kind) &&
        !desktop_.ask_yes_no("Vorlage ersetzen",
                             "Die Vorlage " + quoted_text(name) + " gibt es schon. Ersetzen?")) {
        return;
    }
    try {
        if (const std::optional<fs::path> kept = save_template(name, test_.key, kind)) {
            desktop_.warning("Vorlagen",
                             "Die bisherige Vorlagendatei war nicht lesbar und wurde als " +
                                 quoted_path(*kept) + " aufbewahrt.");
        }
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    key_editor_->reload_presets();
    // The test now grades with that template, by name too.
    ClassTest after = test_;
    after.key.name = name;
    edit(std::move(after), QStringLiteral("Schlüssel"));
}

void ClassTestWindow::transfer() {
    if (model_->evaluation().graded == 0) {
        desktop_.information("In Ergebnistabelle übernehmen",
                             "Es gibt noch keine bewerteten Ergebnisse zum Übernehmen.");
        return;
    }
    if (test_.transferred_at &&
        !desktop_.ask_yes_no("In Ergebnistabelle übernehmen",
                             "Diese Klassenarbeit wurde am " +
                                 time_stamp_text(*test_.transferred_at) +
                                 " bereits übernommen. Noch einmal übernehmen?")) {
        return;
    }
    const TransferOutcome outcome = transfer_to_result_logs(test_, settings_);
    for (const TornRow& torn : outcome.torn) {
        tell_about_torn_row(desktop_, torn);
    }
    // Rows that reached the log count as transferred, so that another try asks first.
    if (outcome.rows_written > 0) {
        test_.transferred_at = now();
        model_->set_test(test_);
        changed();
    }
    if (outcome.failed_pupil) {
        desktop_.error("Fehler", results_were(outcome.rows_written) +
                                     " übernommen. Beim Ergebnis von " +
                                     quoted_text(*outcome.failed_pupil) +
                                     " ist ein Fehler aufgetreten:\n" +
                                     outcome.failure);
        return;
    }
    desktop_.information("In Ergebnistabelle übernehmen",
                         results_were(outcome.rows_written) +
                             " in die Ergebnistabelle übernommen.");
}

void ClassTestWindow::paste() {
    const std::string text = utf8(QApplication::clipboard()->text());
    if (strip_spaces(text).empty()) {
        return;
    }
    const QModelIndex current = table_->currentIndex();
    const int row = current_row();
    ClassTest after = test_;
    if (current.isValid() && model_->column_kind(current.column()) == Column::Result &&
        row < model_->pupil_rows()) {
        // A column of results from a spreadsheet fills the results from this pupil down.
        auto pupil = after.pupils.begin() + row;
        for (const std::string& result : parse_pasted_results(text)) {
            if (pupil == after.pupils.end()) {
                break;
            }
            (pupil++)->result = result;
        }
        edit(std::move(after), QStringLiteral("Einfügen"));
        return;
    }
    std::vector<Pupil> pasted;
    int entry = next_entry_number(after);
    for (const PastedPupil& line : parse_pasted_pupils(text)) {
        Pupil pupil;
        pupil.name = line.name;
        pupil.result = line.result.value_or(std::string());
        pupil.entry_number = entry++;
        pasted.push_back(std::move(pupil));
    }
    if (pasted.empty()) {
        return;
    }
    after.pupils.insert(after.pupils.begin() + row, pasted.begin(), pasted.end());
    edit(std::move(after), QStringLiteral("Einfügen"));
    select_cell(row + static_cast<int>(pasted.size()), model_->column_of(Column::Name));
}

void ClassTestWindow::remove_pupils() {
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) {
        if (index.row() < model_->pupil_rows()) {
            rows.insert(index.row());
        }
    }
    if (rows.empty()) {
        const int row = current_row();
        if (row >= model_->pupil_rows()) {
            return;
        }
        rows.insert(row);
    }
    ClassTest after = test_;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        after.pupils.erase(after.pupils.begin() + *row);
    }
    const int column = std::max(0, table_->currentIndex().column());
    edit(std::move(after), QStringLiteral("Schüler entfernen"));
    select_cell(std::min(*rows.begin(), model_->pupil_rows()), column);
}

void ClassTestWindow::undo() { undo_stack_->undo(); }
void ClassTestWindow::redo() { undo_stack_->redo(); }

void ClassTestWindow::move_up() { move_pupil(-1); }
void ClassTestWindow::move_down() { move_pupil(1); }

void ClassTestWindow::move_pupil(int by) {
    const int row = current_row();
    const int target = row + by;
    if (row >= model_->pupil_rows() || target < 0 || target >= model_->pupil_rows()) {
        return;
    }
    const int column = std::max(0, table_->currentIndex().column());
    ClassTest after = test_;
    std::swap(after.pupils[static_cast<std::size_t>(row)],
              after.pupils[static_cast<std::size_t>(target)]);
    edit(std::move(after), by < 0 ? QStringLiteral("Nach oben") : QStringLiteral("Nach unten"));
    select_cell(target, column);
}

void ClassTestWindow::sort_by_name() {
    ClassTest after = test_;
    sort_pupils(after, PupilOrder::Name);
    edit(std::move(after), QStringLiteral("Sortieren nach Name"));
}

void ClassTestWindow::sort_by_entry() {
    ClassTest after = test_;
    sort_pupils(after, PupilOrder::Entry);
    edit(std::move(after), QStringLiteral("Sortieren nach Eingabe"));
}

void ClassTestWindow::sort_by_result() {
    ClassTest after = test_;
    sort_pupils(after, PupilOrder::Result);
    edit(std::move(after), QStringLiteral("Sortieren nach Ergebnis"));
}

void ClassTestWindow::make_rule_default() {
    try {
        set_default_weak_test_rule(settings_, test_.rule);
    } catch (const Error& error) {
        desktop_.error("Fehler", error.what());
        return;
    }
    desktop_.information("Als Standard",
                         "Neue Klassenarbeiten folgen jetzt dieser Regel.");
}

}  // namespace zensomat
