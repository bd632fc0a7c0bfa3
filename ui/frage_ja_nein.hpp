#pragma once

#include <QDialog>

#include <string>

#include "ui/desktop_services.hpp"

class QPushButton;

namespace zensomat {

// The program's own yes/no question: fixed size, modal, "Ja" and "Nein"; closing it
// any other way counts as no.
class FrageJaNeinDialog : public QDialog {
    Q_OBJECT

public:
    FrageJaNeinDialog(QWidget* main_window, const std::string& titel, const std::string& text,
                      DefaultAnswer default_answer = DefaultAnswer::No);

    QPushButton* ja_button() const { return ja_; }
    QPushButton* nein_button() const { return nein_; }

private:
    QPushButton* ja_;
    QPushButton* nein_;
};

// Asks and waits in a nested event loop; true only for "Ja". Return presses the default
// answer's button, which has the focus when the dialog opens.
bool frage_ja_nein(QWidget* main_window, const std::string& titel, const std::string& text,
                   DefaultAnswer default_answer = DefaultAnswer::No);

}  // namespace zensomat
