#pragma once

#include <QDialog>

#include <functional>
#include <map>

#include "grading/points.hpp"

class QLineEdit;

namespace zensomat {

class DesktopServices;

// Edits the percentage key: one field per grade with one decimal.
class PercentageKeyDialog : public QDialog {
    Q_OBJECT

public:
    PercentageKeyDialog(QWidget* parent, const PercentageKey& key,
                        std::function<void(const PercentageKey&)> on_save,
                        DesktopServices& desktop);

    // Checks the falling order, writes the key file, hands the new key to `on_save` and
    // closes; a refusal leaves the dialog open with the fields as typed.
    void save();

private:
    std::map<int, QLineEdit*> fields_;
    std::function<void(const PercentageKey&)> on_save_;
    DesktopServices& desktop_;
};

}  // namespace zensomat
