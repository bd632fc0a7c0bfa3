#pragma once

class QLabel;
class QWidget;

namespace zensomat {

// Selects the flat light theme and applies the program-wide widget styles: frames and
// labels on "#f9f9f9", labels and buttons in the default family at 10 pt, buttons and
// menu buttons with 8 px / 4 px inner padding, and the two status styles. Applying it
// again changes nothing.
void _style();

// The named label styles of the result panel's status line.
inline constexpr const char* CALC_STATUS_BAD = "CalcStatusBad";
inline constexpr const char* CALC_STATUS_GOOD = "CalcStatusGood";
void set_label_style(QLabel* label, const char* style_name);

// A label font in the default family: size in points, bold or not.
void set_label_font(QWidget* widget, int point_size, bool bold = false);

}  // namespace zensomat
