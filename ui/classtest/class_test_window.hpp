#pragma once

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "classtest/class_test.hpp"

class QAction;
class QKeySequence;
class QMenu;
class QUndoStack;

namespace zensomat {

class DesktopServices;
class EvaluationPanel;
class KeyEditor;
class Settings;
class ClassTestHeadForm;
class ClassTestTableModel;
class ClassTestTableView;

// One class test in a window of its own: the head, the key, the table of pupils graded live
// and the evaluation beside it. Every edit is an undo step, and every change reaches the
// file within a second: a new test gets its file with its first pupil, and closing the
// window writes what is still pending.
class ClassTestWindow : public QMainWindow {
    Q_OBJECT

public:
    // `file` is where the test is kept; nothing for a new test, which gets its file in the
    // CSV folder once it holds a pupil.
    ClassTestWindow(Settings& settings, DesktopServices& desktop, ClassTest test,
                    std::optional<std::filesystem::path> file, QWidget* parent = nullptr);
    // Writes what is pending, without asking: the last chance to keep it.
    ~ClassTestWindow() override;

    const ClassTest& test() const { return test_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }
    // A change waits to be written (the title shows "*").
    bool write_pending() const { return dirty_; }
    // Writes what is pending now; false when that failed (the teacher was told).
    bool write_now();
    QUndoStack* undo_stack() const { return undo_stack_; }
    // Whether another window has a file open: "Speichern unter …" never writes onto such
    // a file, as that window would go on writing its own test over it.
    void set_open_elsewhere(std::function<bool(const std::filesystem::path&)> open_elsewhere) {
        open_elsewhere_ = std::move(open_elsewhere);
    }

signals:
    // "Neue Klassenarbeit" and "Öffnen …": the registry of windows opens them, so that a
    // file is never open twice.
    void new_test_requested();
    void open_requested(const std::filesystem::path& file);
    // The test got its first file, or "Speichern unter …" moved it.
    void file_changed(const std::filesystem::path& file);
    // The window closed (what was pending is written, or the teacher let it go).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    QAction* add_action(QMenu* menu, const QString& text, const char* name,
                        const QList<QKeySequence>& shortcuts, void (ClassTestWindow::*slot)());

    // An edit of the teacher: one undo step from the test as it is to `after`. Steps typed
    // in the same field one after the other become one.
    void edit(ClassTest after, const QString& what, QObject* source = nullptr);
    // Shows `test` everywhere; the undo steps come through here.
    void show_test(const ClassTest& test);
    void set_column_widths();
    void changed();
    void update_title();

    int current_row() const;
    void select_cell(int row, int column);
    void move_on_after_return();

    void open_other();
    void save_as();
    void import_class_list();
    void take_names_from_test();
    void add_names(const std::vector<std::string>& names, const QString& what);
    void save_key_as_template();
    void transfer();
    void paste();
    void remove_pupils();
    void undo();
    void redo();
    void move_up();
    void move_down();
    void move_pupil(int by);
    void sort_by_name();
    void sort_by_entry();
    void sort_by_result();
    void make_rule_default();

    Settings& settings_;
    DesktopServices& desktop_;
    ClassTest test_;
    std::optional<std::filesystem::path> file_;
    std::function<bool(const std::filesystem::path&)> open_elsewhere_;
    bool dirty_ = false;
    bool write_scheduled_ = false;
    bool failure_shown_ = false;
    std::string last_failure_;
    std::map<QObject*, int> merge_keys_;

    QUndoStack* undo_stack_;
    ClassTestTableModel* model_;
    ClassTestHeadForm* head_form_ = nullptr;
    KeyEditor* key_editor_ = nullptr;
    ClassTestTableView* table_ = nullptr;
    EvaluationPanel* panel_ = nullptr;
};

// "Bruchrechnen 6b – Klassenarbeit", with "*" at the end while a write is pending.
std::string class_test_window_title(const ClassTest& test, bool write_pending);

}  // namespace zensomat
