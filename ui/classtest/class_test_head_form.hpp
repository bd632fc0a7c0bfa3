#pragma once

#include <QWidget>

#include <functional>

#include "classtest/class_test.hpp"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace zensomat {

// The head of a class test: subject, class, date, kind and, by kind, the maximum points
// with their step or the kind of dictation. A maximum that is not a number is shown in the
// warning colour with the reason as its tool tip, and the test keeps its last maximum.
class ClassTestHeadForm : public QWidget {
    Q_OBJECT

public:
    explicit ClassTestHeadForm(QWidget* parent);

    // Fields the teacher is typing in keep their text as long as it says the same.
    void show_head(const TestHead& head);

    // A head the teacher changed, with the name of what changed; `source` is the field typed
    // in, nullptr for the drop-downs, so that typing one field is one undo step.
    void set_head_handler(
        std::function<void(const TestHead&, const QString& what, QObject* source)> handler) {
        head_handler_ = std::move(handler);
    }

    // Where a new test starts.
    QWidget* first_field() const;

private:
    void connect_fields();
    void report(const TestHead& after, const QString& what, QObject* source = nullptr);
    void max_points_typed(const QString& text);
    // An empty problem clears the warning.
    void show_max_points_problem(const QString& problem);

    TestHead head_;
    std::function<void(const TestHead&, const QString&, QObject*)> head_handler_;
    QLineEdit* subject_field_;
    QLineEdit* class_field_;
    QDateEdit* date_field_;
    QComboBox* kind_box_;
    QLabel* max_points_label_;
    QLineEdit* max_points_field_;
    QLabel* point_step_label_;
    QComboBox* point_step_box_;
    QLabel* dictation_kind_label_;
    QComboBox* dictation_kind_box_;
};

}  // namespace zensomat
