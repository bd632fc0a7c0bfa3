#include "ui/result_panel.hpp"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>
#include <array>

#include "ui/one_shot_timer.hpp"
#include "ui/style.hpp"

namespace zensomat {

namespace {
constexpr std::array<int, 9> ANIMATION_SIZES = {22, 24, 26, 28, 30, 28, 26, 24, 22};
constexpr int ANIMATION_STEP_MS = 80;

QFont bold_font(int point_size) {
    QFont font = QApplication::font();
    font.setPointSize(point_size);
    font.setBold(true);
    return font;
}
}  // namespace

ResultPanel::ResultPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Ergebnis"), parent), note_base_font(bold_font(22)) {
    setObjectName(QStringLiteral("ergebnis"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setVerticalSpacing(0);

    lbl_note = new QLabel(QStringLiteral("–"), this);
    lbl_note->setObjectName(QStringLiteral("lbl_note"));
    lbl_note->setFont(note_base_font);
    lbl_note->setAlignment(Qt::AlignCenter);
    lbl_note->setContentsMargins(0, 8, 0, 8);
    reserve_room_for({});
    grid->addWidget(lbl_note, 0, 0, 1, 2);

    lbl_calc_status = new QLabel(this);
    lbl_calc_status->setObjectName(QStringLiteral("lbl_calc_status"));
    lbl_calc_status->setAlignment(Qt::AlignCenter);
    lbl_calc_status->setContentsMargins(0, 0, 0, 4);
    grid->addWidget(lbl_calc_status, 1, 0, 1, 2);
}

void ResultPanel::reserve_room_for(const std::vector<QString>& grade_texts) {
    // Measured by the label itself, so that the room is exactly what the layout would
    // give it at the largest step.
    const QString text = lbl_note->text();
    const QFont font = lbl_note->font();
    lbl_note->setFont(bold_font(std::ranges::max(ANIMATION_SIZES)));
    QSize room = lbl_note->sizeHint();
    for (const QString& grade_text : grade_texts) {
        lbl_note->setText(grade_text);
        room = room.expandedTo(lbl_note->sizeHint());
    }
    lbl_note->setText(text);
    lbl_note->setFont(font);
    lbl_note->setMinimumSize(room);
}

void ResultPanel::_set_calc_status(bool done) {
    done_ = done;
    lbl_calc_status->setText(done ? QStringLiteral("Note berechnet")
                                  : QStringLiteral("Noch nicht berechnet"));
    set_label_style(lbl_calc_status, done ? CALC_STATUS_GOOD : CALC_STATUS_BAD);
}

QString ResultPanel::colour_of(int grundnote) {
    if (grundnote <= 2) {
        return QStringLiteral("#2e7d32");
    }
    if (grundnote <= 4) {
        return QStringLiteral("#f9a825");
    }
    return QStringLiteral("#c62828");
}

void ResultPanel::_animate_note(int grundnote) { animation_step(0, colour_of(grundnote)); }

void ResultPanel::animation_step(int step, const QString& colour) {
    const QString sheet = QStringLiteral("color: %1;").arg(colour);
    if (lbl_note->styleSheet() != sheet) {
        lbl_note->setStyleSheet(sheet);
    }
    if (step >= static_cast<int>(ANIMATION_SIZES.size())) {
        lbl_note->setFont(note_base_font);
        return;
    }
    lbl_note->setFont(bold_font(ANIMATION_SIZES[static_cast<std::size_t>(step)]));
    // The label is the timer's context: a step due after the view is gone does nothing.
    schedule_once(ANIMATION_STEP_MS, lbl_note,
                  [this, step, colour] { animation_step(step + 1, colour); });
}

}  // namespace zensomat
