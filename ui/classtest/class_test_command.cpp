#include "ui/classtest/class_test_command.hpp"

namespace zensomat {

ClassTestCommand::ClassTestCommand(const QString& text, ClassTest before, ClassTest after,
                                   Apply apply, int merge_key)
    : QUndoCommand(text),
      before_(std::move(before)),
      after_(std::move(after)),
      apply_(std::move(apply)),
      merge_key_(merge_key) {}

void ClassTestCommand::undo() { apply_(before_); }

void ClassTestCommand::redo() { apply_(after_); }

bool ClassTestCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const ClassTestCommand*>(other);
    if (!next || next->merge_key_ != merge_key_ || merge_key_ == -1) {
        return false;
    }
    after_ = next->after_;
    // Typed and typed back: nothing is left to undo.
    setObsolete(after_ == before_);
    return true;
}

}  // namespace zensomat
