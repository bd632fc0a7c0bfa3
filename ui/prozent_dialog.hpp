#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "grading/points.hpp"

class QLineEdit;

namespace zensomat {

class DesktopServices;

// Edits the percentage key: one entry per grade with one decimal. Saving checks the
// falling order, writes the key file, hands the new key to `on_save` and closes.
class ProzentDialog : public QDialog {
    Q_OBJECT

public:
    ProzentDialog(QWidget* master, const PercentageKey& schluessel,
                  std::function<void(const PercentageKey&)> on_save, DesktopServices& desktop);

    void _save();

    std::map<int, QLineEdit*> entries;

private:
    std::function<void(const PercentageKey&)> on_save_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
