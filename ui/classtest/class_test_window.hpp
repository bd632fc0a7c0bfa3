#pragma once

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "classtest/class_test.hpp"
#include "ui/classtest/class_test_commands.hpp"
#include "ui/classtest/class_test_document.hpp"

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
// and the evaluation beside it, with the menus. The window shows its document and hands
// every edit to it; the document keeps the undo steps and the file.
class ClassTestWindow : public QMainWindow {
    Q_OBJECT

public:
    // `file` is where the test is kept; nothing for a new test, which gets its file in the
    // CSV folder once it holds a pupil.
    ClassTestWindow(Settings& settings, DesktopServices& desktop, ClassTest test,
                    std::optional<std::filesystem::path> file, QWidget* parent = nullptr);

    ClassTestDocument& document() const { return *document_; }
    const ClassTest& test() const { return document_->test(); }
    const std::optional<std::filesystem::path>& file() const { return document_->file(); }
    // A change waits to be written (the title shows "*").
    bool write_pending() const { return document_->write_pending(); }
    QUndoStack* undo_stack() const { return document_->undo_stack(); }
    void set_open_elsewhere(std::function<bool(const std::filesystem::path&)> open_elsewhere) {
        commands_.set_open_elsewhere(std::move(open_elsewhere));
    }

signals:
    // "Neue Klassenarbeit" and "Öffnen …": the registry of windows opens them, so that a
    // file is never open twice.
    void new_test_requested();
    void open_requested(const std::filesystem::path& file);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_layout();
    void build_menus();
    QAction* add_action(QMenu* menu, const QString& text, const char* name,
                        const QList<QKeySequence>& shortcuts, std::function<void()> act);
    void show_document();
    // A read-only test can be looked at, printed and saved under another name; whatever
    // would change it is off.
    void show_access();
    void update_title();
    void set_column_widths();

    int current_row() const;
    void select_cell(int row, int column);
    void move_on_after_return();

    void paste();
    void remove_pupils();
    void move_pupil(int by);
    void sort(PupilOrder order, const QString& what);

    DesktopServices& desktop_;
    ClassTestDocument* document_;
    ClassTestCommands commands_;

    ClassTestTableModel* model_;
    ClassTestHeadForm* head_form_ = nullptr;
    KeyEditor* key_editor_ = nullptr;
    ClassTestTableView* table_ = nullptr;
    EvaluationPanel* panel_ = nullptr;
};

// "Bruchrechnen 6b – Klassenarbeit", with "*" at the end while a write is pending, or
// " (schreibgeschützt)" for a test that can only be looked at.
std::string class_test_window_title(const ClassTest& test, bool write_pending,
                                    bool read_only = false);

}  // namespace zensomat
