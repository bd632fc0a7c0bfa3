#pragma once

#include <QGroupBox>

#include <array>
#include <functional>

#include "classtest/evaluation.hpp"
#include "classtest/weak_test_rules.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zensomat {

// "Auswertung" beside the class test's table: the distribution over the base grades 1–6
// as bars with their counts, the figures, the line of the rule for weak tests, and the
// choice of that rule with its own percentage and "Als Standard".
class EvaluationPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit EvaluationPanel(QWidget* parent);

    void show_evaluation(const ClassEvaluation& evaluation);
    void show_rule(const WeakTestRuleChoice& choice);

    // A rule the teacher chose; the window makes an undo step of it. `source` is the field
    // it was typed in (nullptr for the drop-down), so that typing is one step.
    void set_rule_handler(std::function<void(const WeakTestRuleChoice&, QObject* source)> handler) {
        rule_handler_ = std::move(handler);
    }
    // "Als Standard": the test's rule becomes the program's default.
    void set_make_default_handler(std::function<void()> handler) {
        make_default_handler_ = std::move(handler);
    }

    // The longest bar, in pixels.
    static constexpr int BAR_WIDTH = 110;

private:
    void rule_chosen(int index);
    void own_percent_typed();

    std::array<QLabel*, 6> bars_{};
    std::array<QLabel*, 6> counts_{};
    QLabel* graded_label_;
    QLabel* absent_label_;
    QLabel* average_label_;
    QLabel* weak_share_label_;
    QLabel* rule_line_label_;
    QComboBox* rule_box_;
    QLabel* own_percent_label_;
    QLineEdit* own_percent_field_;
    QLabel* rule_problem_label_;
    QPushButton* make_default_button_;
    WeakTestRuleChoice shown_rule_;
    std::function<void(const WeakTestRuleChoice&, QObject*)> rule_handler_;
    std::function<void()> make_default_handler_;
};

}  // namespace zensomat
