#pragma once

#include <QObject>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "classtest/class_test.hpp"
#include "classtest/evaluation.hpp"

class QUndoStack;

namespace zensomat {

class ClassTestLock;
class Settings;

// One class test as the teacher works on it: the test and its evaluation, the file it is
// kept in, the undo stack, and the autosave that has every change on disk within a second.
// Every edit goes through edit(); whatever shows the test follows changed(). A new test
// gets its file in the CSV folder as soon as it holds a pupil.
//
// The file is locked while the document has it, so that no other program writes it too. A
// file that must not be changed (its mode says so, or another program has it open) is
// only shown: no edit changes the test and nothing is written to that file, until "Speichern
// unter …" gives the test a file of its own.
class ClassTestDocument : public QObject {
    Q_OBJECT

public:
    // `file` is where the test is kept; nothing for a new test.
    ClassTestDocument(Settings& settings, ClassTest test,
                      std::optional<std::filesystem::path> file, QObject* parent = nullptr);
    // Writes what is pending, without asking: the last chance to keep it. Then lets the
    // lock go.
    ~ClassTestDocument() override;

    const ClassTest& test() const { return test_; }
    const ClassEvaluation& evaluation() const { return evaluation_; }
    const std::optional<std::filesystem::path>& file() const { return file_; }
    // A change waits to be written.
    bool write_pending() const { return dirty_; }
    // Why the last write failed; empty once a write has worked.
    const std::string& last_failure() const { return last_failure_; }
    QUndoStack* undo_stack() const { return undo_stack_; }
    Settings& settings() const { return settings_; }
    // The test can only be looked at.
    bool read_only() const { return !read_only_notice_.empty(); }
    // Why, for the teacher, naming the file; empty while the test can be edited.
    const std::string& read_only_notice() const { return read_only_notice_; }

    // An edit of the teacher: one undo step from the test as it is to `after`, none when
    // the edit changes nothing. Steps typed in the same field (`source`) one after the
    // other become one. While the test is read-only, the edit is refused, and changed()
    // brings whatever shows it back to the test.
    void edit(ClassTest after, const QString& what, const QObject* source = nullptr);
    // The test went into the result logs at `when`. A fact, not an edit: undoing an edit
    // never takes it back.
    void record_transfer(const TimeStamp& when);

    // Writes what is pending now; false when that failed.
    bool write_now();
    // Writes the test to `target`, which is its file from now on, and removes the old file;
    // a read-only one stays. The lock goes along, and the test can be edited from now on.
    // Throws Error when `target` cannot be written or another program has it open; the
    // test then stays where it was. Returns the old file when it could not be removed.
    std::optional<std::filesystem::path> save_as(const std::filesystem::path& target);
    // The teacher lets the pending changes go: nothing of them is written any more.
    void discard_pending();

signals:
    // The test and its evaluation changed (an edit, an undo step, a transfer).
    void changed();
    // A write became pending, or was done, or failed.
    void write_state_changed();
    // A write failed after the last one that worked, or after the first attempt: said once
    // per run of failures. The edits stay, and the next change tries again.
    void write_failed(const std::string& reason);
    // The test became editable: it was saved under a file of its own.
    void read_only_ended();

private:
    // Shows an undo step's test; the time of the last transfer stays as it is.
    void apply(const ClassTest& test);
    void keep_change();
    // Locks `file`, or says why the test can only be looked at.
    void take_file(const std::filesystem::path& file);

    Settings& settings_;
    ClassTest test_;
    ClassEvaluation evaluation_;
    std::optional<std::filesystem::path> file_;
    std::unique_ptr<ClassTestLock> lock_;
    std::string read_only_notice_;
    QUndoStack* undo_stack_;
    std::map<const QObject*, int> merge_keys_;
    bool dirty_ = false;
    bool write_scheduled_ = false;
    bool failure_told_ = false;
    std::string last_failure_;
};

}  // namespace zensomat
