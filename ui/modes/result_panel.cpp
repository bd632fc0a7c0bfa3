#include "ui/modes/result_panel.hpp"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <array>

#include "ui/widgets/one_shot_timer.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat {

namespace {
constexpr std::array<int, 9> ANIMATION_SIZES = {22, 24, 26, 28, 30, 28, 26, 24, 22};
constexpr int ANIMATION_STEP_MS = 80;
}  // namespace

ResultPanel::ResultPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Ergebnis"), parent), resting_font_(label_font(22, true)) {
    setObjectName(QStringLiteral("result_panel"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(0);

    grade_label_ = new QLabel(QStringLiteral("–"), this);
    grade_label_->setObjectName(QStringLiteral("grade_label"));
    grade_label_->setFont(resting_font_);
    grade_label_->setAlignment(Qt::AlignCenter);
    grade_label_->setContentsMargins(0, 8, 0, 8);
    reserve_room_for({});
    grid->addWidget(grade_label_, 0, 0, 1, 2);

    status_label_ = new QLabel(this);
    status_label_->setObjectName(QStringLiteral("status_label"));
    status_label_->setAlignment(Qt::AlignCenter);
    status_label_->setContentsMargins(0, 0, 0, 4);
    grid->addWidget(status_label_, 1, 0, 1, 2);
}

void ResultPanel::show_grade(const QString& text) { grade_label_->setText(text); }

void ResultPanel::reserve_room_for(const std::vector<QString>& grade_texts) {
    // Measured by the label itself, so that the room is exactly what the layout would
    // give it at the largest step.
    const QString text = grade_label_->text();
    const QFont font = grade_label_->font();
    grade_label_->setFont(label_font(std::ranges::max(ANIMATION_SIZES), true));
    QSize room = grade_label_->sizeHint();
    for (const QString& grade_text : grade_texts) {
        grade_label_->setText(grade_text);
        room = room.expandedTo(grade_label_->sizeHint());
    }
    grade_label_->setText(text);
    grade_label_->setFont(font);
    grade_label_->setMinimumSize(room);
}

void ResultPanel::set_calculated(bool done) {
    status_label_->setText(done ? QStringLiteral("Note berechnet")
                                : QStringLiteral("Noch nicht berechnet"));
    set_label_style(status_label_, done ? CALC_STATUS_GOOD : CALC_STATUS_BAD);
}

void ResultPanel::animate_grade(int base_grade) { animation_step(0, grade_colour(base_grade)); }

void ResultPanel::animation_step(int step, const QString& colour) {
    const QString sheet = QStringLiteral("color: %1;").arg(colour);
    if (grade_label_->styleSheet() != sheet) {
        grade_label_->setStyleSheet(sheet);
    }
    if (step >= static_cast<int>(ANIMATION_SIZES.size())) {
        grade_label_->setFont(resting_font_);
        return;
    }
    grade_label_->setFont(label_font(ANIMATION_SIZES[static_cast<std::size_t>(step)], true));
    // The label is the timer's context: a step due after the view is gone does nothing.
    schedule_once(ANIMATION_STEP_MS, grade_label_,
                  [this, step, colour] { animation_step(step + 1, colour); });
}

}  // namespace zensomat
