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

    // "Note berechnet" in CalcStatusGood, or "Noch nicht berechnet" in CalcStatusBad.
    void _set_calc_status(bool done);
    bool calc_done() const { return done_; }

    // Colour by base grade, sizes 22…30…22 pt in 80 ms steps, then the resting font.
    void _animate_note(int grundnote);

    // Keeps room for the largest animation step of the widest of these grade texts, so
    // that the window neither grows nor moves its content while a grade is animated.
    void reserve_room_for(const std::vector<QString>& grade_texts);

    static QString colour_of(int grundnote);

    QLabel* lbl_note;
    QLabel* lbl_calc_status;
    QFont note_base_font;

private:
    void animation_step(int step, const QString& colour);

    bool done_ = false;
};

}  // namespace zensomat
