#pragma once

#include <QDialog>

#include <string>

#include "ui/desktop/desktop_services.hpp"

namespace zensomat {

// The program's own yes/no question: fixed size, modal, "Ja" and "Nein"; closing it
// any other way counts as no. Return presses the default answer's button, which has
// the focus when the dialog opens.
class YesNoDialog : public QDialog {
    Q_OBJECT

public:
    YesNoDialog(QWidget* main_window, const std::string& title, const std::string& text,
                DefaultAnswer default_answer = DefaultAnswer::No);
};

// Asks and waits in a nested event loop; true only for "Ja".
bool ask_yes_no(QWidget* main_window, const std::string& title, const std::string& text,
                DefaultAnswer default_answer = DefaultAnswer::No);

}  // namespace zensomat
