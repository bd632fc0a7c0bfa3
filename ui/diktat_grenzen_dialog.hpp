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

// Edits the error limits in the map's order. Saving refuses limits that fall (equal
// neighbours are fine), writes the limits file, hands the limits to `on_save`, closes.
class DiktatGrenzenDialog : public QDialog {
    Q_OBJECT

public:
    DiktatGrenzenDialog(QWidget* master, const ErrorLimits& grenzen,
                        std::function<void(const ErrorLimits&)> on_save, DesktopServices& desktop);

    void _save();

    std::vector<std::string> _ordered_keys;
    ErrorLimits grenzen;
    std::vector<std::pair<std::string, QLineEdit*>> entries;

private:
    std::function<void(const ErrorLimits&)> on_save_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
