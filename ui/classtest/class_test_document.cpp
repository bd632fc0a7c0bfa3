#include "ui/classtest/class_test_document.hpp"

#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <system_error>
#include <utility>

#include "classtest/class_test_file.hpp"
#include "common/errors.hpp"
#include "common/platform.hpp"
#include "ui/classtest/class_test_lock.hpp"
#include "ui/widgets/one_shot_timer.hpp"

namespace zensomat {

namespace {

namespace fs = std::filesystem;

// Every change is on disk within this time; later changes ride along with the first.
constexpr int WRITE_DELAY_MS = 1000;

// The same test as far as the teacher's edits go: the time of the last transfer is a fact,
// not an edit.
bool same_edits(ClassTest a, const ClassTest& b) {
    a.transferred_at = b.transferred_at;
    return a == b;
}

constexpr const char* EDITABLE_COPY =
    " Mit „Speichern unter …“ lässt sich eine Kopie anlegen, die bearbeitet werden kann.";

std::string read_only_file_notice(const fs::path& file) {
    return "Die Klassenarbeit " + quoted_path(file) +
           " ist schreibgeschützt und wird deshalb nur zum Ansehen geöffnet." + EDITABLE_COPY;
}

std::string open_elsewhere_notice(const fs::path& file, const ClassTestLock& lock) {
    std::string notice = "Die Klassenarbeit " + quoted_path(file) + " ist " + lock.holder() +
                         " geöffnet. Damit dort keine Änderung verloren geht, wird sie hier "
                         "nur zum Ansehen geöffnet." +
                         EDITABLE_COPY;
    if (lock.holder_may_be_gone()) {
        notice += "\n\nIst sie dort nicht mehr geöffnet, etwa nach einem Absturz, kann die "
                  "Sperrdatei " +
                  quoted_path(lock.lock_file()) +
                  " gelöscht werden; danach lässt sie sich wieder bearbeiten.";
    }
    return notice;
}

Error open_elsewhere_refusal(const fs::path& file, const ClassTestLock& lock) {
    return Error("Die Klassenarbeit " + quoted_path(file) + " ist " + lock.holder() +
                 " geöffnet und wird deshalb nicht überschrieben.");
}

// One undo step: the whole test before and after the edit. A class is small, and a
// snapshot makes every step exact, whatever the edit touched.
class EditStep : public QUndoCommand {
public:
    using Apply = std::function<void(const ClassTest&)>;

    // Steps with the same `merge_key` (not -1) that follow each other become one: the
    // keystrokes of one field typed in one go.
    EditStep(const QString& text, ClassTest before, ClassTest after, Apply apply, int merge_key)
        : QUndoCommand(text),
          before_(std::move(before)),
          after_(std::move(after)),
          apply_(std::move(apply)),
          merge_key_(merge_key) {}

    void undo() override { apply_(before_); }
    void redo() override { apply_(after_); }
    int id() const override { return merge_key_; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = dynamic_cast<const EditStep*>(other);
        if (!next || next->merge_key_ != merge_key_ || merge_key_ == -1) {
            return false;
        }
        after_ = next->after_;
        // Typed and typed back: nothing is left to undo.
        setObsolete(after_ == before_);
        return true;
    }

private:
    ClassTest before_;
    ClassTest after_;
    Apply apply_;
    int merge_key_;
};

}  // namespace

ClassTestDocument::ClassTestDocument(Settings& settings, ClassTest test,
                                     std::optional<fs::path> file, QObject* parent)
    : QObject(parent),
      settings_(settings),
      test_(std::move(test)),
      evaluation_(evaluate(test_)),
      file_(std::move(file)),
      undo_stack_(new QUndoStack(this)) {
    if (file_) {
        take_file(*file_);
    }
}

void ClassTestDocument::take_file(const fs::path& file) {
    // Decided by the mode bits, not by trying: root may write anything.
    if (is_read_only_file(file)) {
        read_only_notice_ = read_only_file_notice(file);
        return;
    }
    auto lock = std::make_unique<ClassTestLock>(file);
    switch (lock->state()) {
        case ClassTestLock::State::Locked: lock_ = std::move(lock); break;
        case ClassTestLock::State::HeldElsewhere:
            read_only_notice_ = open_elsewhere_notice(file, *lock);
            break;
        case ClassTestLock::State::Refused: read_only_notice_ = read_only_file_notice(file); break;
        // Without a lock rather than without the test; a write that fails says so.
        case ClassTestLock::State::Unavailable: break;
    }
}

ClassTestDocument::~ClassTestDocument() {
    if (dirty_ && file_) {
        try {
            write_class_test(*file_, test_);
        } catch (const Error&) {
            // Too late to tell anyone; closing the window asked already.
        }
    }
}

void ClassTestDocument::edit(ClassTest after, const QString& what, const QObject* source) {
    if (read_only()) {
        emit changed();
        return;
    }
    if (same_edits(after, test_)) {
        return;
    }
    int merge_key = -1;
    if (source) {
        const auto [found, added] =
            merge_keys_.try_emplace(source, static_cast<int>(merge_keys_.size()) + 1);
        merge_key = found->second;
    }
    undo_stack_->push(new EditStep(what, test_, std::move(after),
                                   [this](const ClassTest& test) { apply(test); }, merge_key));
}

void ClassTestDocument::apply(const ClassTest& test) {
    const std::optional<TimeStamp> transferred_at = test_.transferred_at;
    test_ = test;
    test_.transferred_at = transferred_at;
    evaluation_ = evaluate(test_);
    keep_change();
}

void ClassTestDocument::record_transfer(const TimeStamp& when) {
    test_.transferred_at = when;
    keep_change();
}

void ClassTestDocument::keep_change() {
    // A new test without pupils lives in the window only; it is nothing to keep yet.
    if (!read_only() && (file_ || !test_.pupils.empty())) {
        dirty_ = true;
        if (!file_) {
            // Claims its name in the folder at once, so that a second new test takes another.
            write_now();
        } else if (!write_scheduled_) {
            write_scheduled_ = true;
            schedule_once(WRITE_DELAY_MS, this, [this] {
                write_scheduled_ = false;
                if (dirty_) {
                    write_now();
                }
            });
        }
    }
    emit changed();
}

bool ClassTestDocument::write_now() {
    try {
        if (!file_) {
            const fs::path path = new_class_test_path(settings_, test_);
            auto lock = std::make_unique<ClassTestLock>(path);
            if (lock->state() == ClassTestLock::State::HeldElsewhere) {
                throw open_elsewhere_refusal(path, *lock);
            }
            file_ = path;
            if (lock->state() == ClassTestLock::State::Locked) {
                lock_ = std::move(lock);
            }
        }
        write_class_test(*file_, test_);
    } catch (const Error& error) {
        last_failure_ = error.what();
        if (!std::exchange(failure_told_, true)) {
            emit write_failed(last_failure_);
        }
        emit write_state_changed();
        return false;
    }
    dirty_ = false;
    failure_told_ = false;
    last_failure_.clear();
    emit write_state_changed();
    return true;
}

std::optional<fs::path> ClassTestDocument::save_as(const fs::path& target) {
    std::error_code same_error;
    const bool same_file = file_ && fs::equivalent(*file_, target, same_error);
    // The lock of the new file is held before a byte goes there.
    std::unique_ptr<ClassTestLock> target_lock;
    if (!same_file || !lock_) {
        target_lock = std::make_unique<ClassTestLock>(target);
        if (target_lock->state() == ClassTestLock::State::HeldElsewhere) {
            throw open_elsewhere_refusal(target, *target_lock);
        }
    }
    write_class_test(target, test_);
    const std::optional<fs::path> old = std::exchange(file_, target);
    dirty_ = false;
    failure_told_ = false;
    std::optional<fs::path> kept;
    // A file that was only looked at stays as it was, for whoever has it open.
    if (old && !same_file && !read_only()) {
        std::error_code remove_error;
        fs::remove(*old, remove_error);
        if (remove_error) {
            kept = old;
        }
    }
    // Its old lock goes only now, with the old file gone.
    if (target_lock) {
        lock_.reset();
        if (target_lock->state() == ClassTestLock::State::Locked) {
            lock_ = std::move(target_lock);
        }
    }
    const bool was_read_only = read_only();
    read_only_notice_.clear();
    emit write_state_changed();
    if (was_read_only) {
        emit read_only_ended();
    }
    return kept;
}

void ClassTestDocument::discard_pending() {
    dirty_ = false;
    emit write_state_changed();
}

}  // namespace zensomat
