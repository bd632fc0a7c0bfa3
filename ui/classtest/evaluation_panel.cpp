#include "ui/classtest/evaluation_panel.hpp"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "classtest/german_numbers.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

namespace {


// An own percentage the teacher has not chosen yet starts at the commonest rule's 30 %.
constexpr double FIRST_OWN_PERCENT = 30.0;

QLabel* figure_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

EvaluationPanel::EvaluationPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Auswertung"), parent) {
    setObjectName(QStringLiteral("evaluation_panel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    int row = 0;
    auto* heading = new QLabel(QStringLiteral("Notenspiegel"), this);
    set_label_font(heading, 10, true);
    grid->addWidget(heading, row++, 0, 1, 3);
    for (int grade = 1; grade <= 6; ++grade) {
        const auto i = static_cast<std::size_t>(grade - 1);
        auto* grade_label = new QLabel(QString::number(grade), this);
        grade_label->setObjectName(QStringLiteral("grade_%1_label").arg(grade));
        bars_[i] = new QLabel(this);
        bars_[i]->setObjectName(QStringLiteral("grade_%1_bar_label").arg(grade));
        bars_[i]->setFixedHeight(14);
        bars_[i]->setStyleSheet(QStringLiteral("background-color: %1;").arg(grade_colour(grade)));
        counts_[i] = new QLabel(QStringLiteral("0"), this);
        counts_[i]->setObjectName(QStringLiteral("grade_%1_count_label").arg(grade));
        grid->addWidget(grade_label, row, 0, Qt::AlignRight);
        grid->addWidget(bars_[i], row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(counts_[i], row, 2, Qt::AlignRight);
        ++row;
    }
    grid->setColumnMinimumWidth(1, BAR_WIDTH);
    grid->addItem(new QSpacerItem(0, 6), row++, 0);

    graded_label_ = figure_label(this, "graded_label");
    absent_label_ = figure_label(this, "absent_label");
    average_label_ = figure_label(this, "average_label");
    weak_share_label_ = figure_label(this, "weak_share_label");
    for (QLabel* label : {graded_label_, absent_label_, average_label_, weak_share_label_}) {
        grid->addWidget(label, row++, 0, 1, 3);
    }
    rule_line_label_ = figure_label(this, "rule_line_label");
    rule_line_label_->setWordWrap(true);
    grid->addWidget(rule_line_label_, row++, 0, 1, 3);
    grid->addItem(new QSpacerItem(0, 6), row++, 0);

    auto* rules = new QWidget(this);
    auto* rules_grid = new QGridLayout(rules);
    rules_grid->setContentsMargins(0, 0, 0, 0);
    rules_grid->setHorizontalSpacing(6);
    rule_box_ = new QComboBox(rules);
    rule_box_->setObjectName(QStringLiteral("rule_box"));
    for (const WeakTestRule& rule : weak_test_rules()) {
        rule_box_->addItem(qs(rule.label), qs(rule.id));
    }
    // The long rule shows whole in the open list; closed, the box keeps the panel narrow.
    rule_box_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    rule_box_->setMinimumContentsLength(16);
    auto* rule_label = add_labelled_row(rules_grid, 0, QStringLiteral("Regel:"), rule_box_);
    rule_label->setObjectName(QStringLiteral("rule_label"));
    own_percent_field_ = make_field(rules, "own_percent_field", 6, true);
    own_percent_label_ =
        add_labelled_row(rules_grid, 1, QStringLiteral("Eigener Prozentsatz:"), own_percent_field_);
    own_percent_label_->setObjectName(QStringLiteral("own_percent_label"));
    grid->addWidget(rules, row++, 0, 1, 3);

    rule_problem_label_ = figure_label(this, "rule_problem_label");
    rule_problem_label_->setWordWrap(true);
    set_text_colour(rule_problem_label_, WARNING_COLOUR);
    rule_problem_label_->hide();
    grid->addWidget(rule_problem_label_, row++, 0, 1, 3);

    make_default_button_ = new QPushButton(QStringLiteral("Als Standard"), this);
    make_default_button_->setObjectName(QStringLiteral("make_default_button"));
    make_default_button_->setAutoDefault(false);
    grid->addWidget(make_default_button_, row++, 0, 1, 3, Qt::AlignLeft);
    grid->setRowStretch(row, 1);

    connect(rule_box_, &QComboBox::activated, this, &EvaluationPanel::rule_chosen);
    connect(own_percent_field_, &QLineEdit::textEdited, this, &EvaluationPanel::own_percent_typed);
    connect(make_default_button_, &QPushButton::clicked, this, [this] {
        if (make_default_handler_) {
            make_default_handler_();
        }
    });
    show_rule(shown_rule_);
}

void EvaluationPanel::show_evaluation(const ClassEvaluation& evaluation) {
    int most = 0;
    for (int grade = 1; grade <= 6; ++grade) {
        most = std::max(most, evaluation.distribution.count(grade));
    }
    for (int grade = 1; grade <= 6; ++grade) {
        const auto i = static_cast<std::size_t>(grade - 1);
        const int count = evaluation.distribution.count(grade);
        counts_[i]->setText(QString::number(count));
        // A name of its own would take the place of the text: a screen reader would say
        // which grade, but not how many.
        counts_[i]->setAccessibleName(QStringLiteral("Anzahl Note %1: %2").arg(grade).arg(count));
        // A bar of at least a pixel shows a grade given once beside one given thirty times.
        const int width = most == 0 || count == 0 ? 0 : std::max(1, count * BAR_WIDTH / most);
        bars_[i]->setFixedWidth(width);
        bars_[i]->setVisible(width > 0);
    }
    graded_label_->setText(QStringLiteral("Bewertet: %1").arg(evaluation.graded));
    absent_label_->setText(QStringLiteral("Fehlt: %1").arg(evaluation.absent));
    average_label_->setText(QStringLiteral("Durchschnitt: ") + qs(evaluation.average_text));
    weak_share_label_->setText(QStringLiteral("5 und 6: ") + qs(evaluation.weak_share_text));
    rule_line_label_->setText(qs(evaluation.rule_line));
    // The line of a rule that is broken stands out; otherwise it reads like the figures.
    rule_line_label_->setStyleSheet(
        evaluation.rule_reached
            ? QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(WARNING_COLOUR))
            : QString());
}

void EvaluationPanel::show_rule(const WeakTestRuleChoice& choice) {
    shown_rule_ = choice;
    int index = rule_box_->findData(qs(choice.id));
    if (index < 0) {
        index = 0;
    }
    rule_box_->setCurrentIndex(index);
    // The closed box may cut the rule's name; pointing at it shows the whole.
    rule_box_->setToolTip(rule_box_->currentText());
    const bool own = choice.id == OWN_RULE_ID;
    own_percent_label_->setVisible(own);
    own_percent_field_->setVisible(own);
    // The field keeps what the teacher is typing; it follows the rule when that changed
    // elsewhere (undo, another drop-down choice).
    double typed = -1.0;
    try {
        typed = parse_decimal_input(utf8(own_percent_field_->text()));
    } catch (const Error&) {
    }
    if (!own || typed != choice.own_percent) {
        own_percent_field_->setText(own ? qs(short_number_text(choice.own_percent)) : QString());
        rule_problem_label_->hide();
    }
}

void EvaluationPanel::rule_chosen(int index) {
    WeakTestRuleChoice choice;
    choice.id = utf8(rule_box_->itemData(index).toString());
    if (choice.id == OWN_RULE_ID) {
        choice.own_percent = shown_rule_.id == OWN_RULE_ID ? shown_rule_.own_percent
                                                           : FIRST_OWN_PERCENT;
    }
    if (choice == shown_rule_) {
        return;
    }
    if (rule_handler_) {
        rule_handler_(choice, nullptr);
    }
    if (choice.id == OWN_RULE_ID) {
        own_percent_field_->setFocus();
        own_percent_field_->selectAll();
    }
}

void EvaluationPanel::own_percent_typed() {
    double percent = 0.0;
    std::optional<std::string> problem;
    try {
        percent = parse_decimal_input(utf8(own_percent_field_->text()));
        problem = own_percent_problem(percent);
    } catch (const Error&) {
        problem = "Bitte eine Zahl zwischen 0 und 100 eingeben.";
    }
    rule_problem_label_->setVisible(problem.has_value());
    if (problem) {
        rule_problem_label_->setText(qs(*problem));
        return;
    }
    const WeakTestRuleChoice choice{std::string(OWN_RULE_ID), percent};
    if (choice != shown_rule_ && rule_handler_) {
        rule_handler_(choice, own_percent_field_);
    }
}

}  // namespace zensomat
