#pragma once

#include <string>

#include "grading/dictation.hpp"
#include "ui/modes/mode_view.hpp"

class QComboBox;
class QLineEdit;

namespace zensomat {

// The dictation mode: name, topic, kind and error count give a grade by the error limits.
class DictationView : public ModeView {
    Q_OBJECT

public:

    DictationView(QWidget* parent, const Settings& settings, DesktopServices& desktop);

    void calculate() override;
    // From the dictation log, which is the distribution of this mode.
    void show_distribution() override;
    // Deletes the dictation log once the teacher agrees.
    void reset_distribution() override;
    void open_key_dialog() override;

    // The limits the error limits dialog saved; the info line follows them.
    void set_limits(const ErrorLimits& limits);
    const ErrorLimits& limits() const { return limits_; }

private:
    void build_layout();
    // "Fehlergrenzen:  1≤0.0   1-≤0.5 …"
    std::string info_text() const;

    ErrorLimits limits_;

    QLineEdit* name_field_ = nullptr;
    QLineEdit* topic_field_ = nullptr;
    QComboBox* kind_box_ = nullptr;
    QLineEdit* errors_field_ = nullptr;
};

}  // namespace zensomat
