#pragma once

#include <QFont>
#include <QString>

class QLabel;
class QPalette;
class QWidget;

namespace zensomat {

// Selects the flat light theme and applies the program-wide look: its own light palette,
// frames and labels on "#f9f9f9", labels and buttons in the default family at 10 pt,
// buttons and menu buttons with 8 px / 4 px inner padding, and the two status styles.
// Applying it again changes nothing.
void apply_style();

// The program's light palette, complete in every role and colour group. The program
// draws its own light backgrounds, so it cannot take text colours from the desktop's
// theme: under a dark theme they would be white on "#f9f9f9".
QPalette program_palette();

// Colours of the texts that are not drawn in the palette's text colour.
inline constexpr const char* HINT_COLOUR = "#555555";         // start text, info lines, hints
inline constexpr const char* LIMITS_HINT_COLOUR = "#666666";  // the limits dialog's hint
// What needs the teacher's eye: an invalid result or key value, a weak-test threshold
// reached. A red that keeps 4.5:1 against white cells and the light selection.
inline constexpr const char* WARNING_COLOUR = "#b3261e";
void set_text_colour(QWidget* widget, const char* colour);

// The named label styles of the result panel's status line.
inline constexpr const char* CALC_STATUS_BAD = "CalcStatusBad";
inline constexpr const char* CALC_STATUS_GOOD = "CalcStatusGood";
void set_label_style(QLabel* label, const char* style_name);

// The colour of a grade by its base grade: green for 1 and 2, amber for 3 and 4, red for
// 5 and 6 (the grade animation, the bars of the class test's distribution).
QString grade_colour(int base_grade);

// A label font in the default family: size in points, bold or not.
QFont label_font(int point_size, bool bold = false);
void set_label_font(QWidget* widget, int point_size, bool bold = false);

}  // namespace zensomat
