#pragma once

#include <QUndoCommand>

#include <functional>

#include "classtest/class_test.hpp"

namespace zensomat {

// One undo step of a class test window: the whole test before and after the edit. A class
// is small, and a snapshot makes every step exact, whatever the edit touched.
class ClassTestCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const ClassTest&)>;

    // Steps with the same `merge_key` (not -1) that follow each other become one: the
    // keystrokes of one field typed in one go.
    ClassTestCommand(const QString& text, ClassTest before, ClassTest after, Apply apply,
                     int merge_key = -1);

    void undo() override;
    void redo() override;
    int id() const override { return merge_key_; }
    bool mergeWith(const QUndoCommand* other) override;

    const ClassTest& before() const { return before_; }
    const ClassTest& after() const { return after_; }

private:
    ClassTest before_;
    ClassTest after_;
    Apply apply_;
    int merge_key_;
};

}  // namespace zensomat
