#pragma once

#include <QFont>
#include <QGroupBox>

#include <vector>

class QLabel;

namespace zensomat {

// The "Ergebnis" frame of both mode views: the grade label, the status line and the
// grade animation.
class ResultPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit ResultPanel(QWidget* parent);

    void show_grade(const QString& text);

    // "Note berechnet" in CalcStatusGood, or "Noch nicht berechnet" in CalcStatusBad.
    void set_calculated(bool done);

    // Colour by base grade, sizes 22…30…22 pt in 80 ms steps, then the resting font.
    void animate_grade(int base_grade);

    // Keeps room for the largest animation step of the widest of these grade texts, so
    // that the window neither grows nor moves its content while a grade is animated.
    void reserve_room_for(const std::vector<QString>& grade_texts);

    // The grade label's font between animations.
    const QFont& resting_font() const { return resting_font_; }

private:
    void animation_step(int step, const QString& colour);

    QLabel* grade_label_;
    QLabel* status_label_;
    QFont resting_font_;
};

}  // namespace zensomat
