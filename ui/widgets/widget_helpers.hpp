#pragma once

#include <QString>

#include <functional>
#include <string>

class QComboBox;
class QDialog;
class QGridLayout;
class QPushButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace zensomat {

// A frame that fills `window` and holds its content in a grid with `padding` on every
// side, so the window shows the program's background behind its labels. The window's
// size follows the grid and cannot be changed by the user.
QGridLayout* framed_grid(QWidget* window, int padding);

// Fixes a field's or button's width to `chars` digit widths of its font, the way text
// entries are sized by character count.
void set_width_in_chars(QWidget* widget, int chars);

// A label for column `column` of an input grid, its field in the next column; the label
// right-aligned and tied to its field, so that screen readers announce the field by its
// label and Alt shortcuts could reach it.
QLabel* add_labelled_row(QGridLayout* grid, int row, const QString& label_text, QWidget* field,
                         Qt::Alignment field_alignment = Qt::AlignLeft, int column = 0);

// A text field with an object name, a width in characters and optionally right-aligned
// text.
QLineEdit* make_field(QWidget* parent, const char* object_name, int chars, bool right_aligned,
                      const QString& preset = QString());

// The field's text without white space at either end.
std::string stripped_text(const QLineEdit* field);

// "Abbrechen" at the left of column 0 and "Speichern" at the right of column 1 in `row`,
// below a 10 px gap: cancelling closes the dialog, saving calls `save`. No key presses a
// button by default.
struct DialogButtons {
    QPushButton* cancel;
    QPushButton* save;
};
DialogButtons add_cancel_and_save(QDialog* dialog, QGridLayout* grid, int row,
                                  std::function<void()> save);

// The share count ÷ total × 100 with one decimal and " %", rounded half to even from the
// exact double: 1 of 16 gives "6.2 %".
QString percent_text(int count, int total);

}  // namespace zensomat
