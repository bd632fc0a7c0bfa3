#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grading/dictation.hpp"

class QLineEdit;

namespace zensomat {

class DesktopServices;

// Edits the error limits, one field per grade in the order of the limits.
class ErrorLimitsDialog : public QDialog {
    Q_OBJECT

public:
    ErrorLimitsDialog(QWidget* parent, const ErrorLimits& limits,
                      std::function<void(const ErrorLimits&)> on_save, DesktopServices& desktop);

    // Refuses limits that fall (equal neighbours are fine), writes the limits file, hands
    // the limits to `on_save` and closes; a refusal leaves the dialog open.
    void save();

private:
    std::vector<std::pair<std::string, QLineEdit*>> fields_;  // grade, its field
    std::function<void(const ErrorLimits&)> on_save_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
