#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace zensomat {

// Fixes a field's or button's width to `chars` digit widths of its font, the way text
// entries are sized by character count.
void set_width_in_chars(QWidget* widget, int chars);

// A label for column 0 of an input grid, right-aligned and tied to its field, so that
// screen readers announce the field by its label and Alt shortcuts could reach it.
QLabel* add_labelled_row(QGridLayout* grid, int row, const QString& label_text, QWidget* field,
                         Qt::Alignment field_alignment = Qt::AlignLeft);

// An entry with an object name, a width in characters and optionally right-aligned text.
QLineEdit* make_entry(QWidget* parent, const char* object_name, int chars, bool right_aligned,
                      const QString& preset = QString());

// The share count ÷ total × 100 with one decimal and " %", rounded half to even from the
// exact double: 1 of 16 gives "6.2 %".
QString percent_text(int count, int total);

}  // namespace zensomat
