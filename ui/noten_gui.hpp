#pragma once

#include <string>

#include "grading/grade_distribution.hpp"
#include "grading/points.hpp"
#include "ui/mode_view.hpp"

class QLineEdit;

namespace zensomat {

// The points mode: name, subject, maximum and points give a grade by the percentage key.
class NotenGUI : public ModeView {
    Q_OBJECT

public:
    NotenGUI(QWidget* parent, const Settings& settings, DesktopServices& desktop);

    std::string _format_info() const;
    void _open_prozente();
    void _update_schluessel(const PercentageKey& s);

    void _berechnen() override;
    void _zeige_spiegel() override;
    void _reset_spiegel() override;

    PercentageKey schluessel;
    // This view's calculations; kept in memory only.
    GradeDistribution statistik;

    QLineEdit* e_name = nullptr;
    QLineEdit* e_fach = nullptr;
    QLineEdit* e_max = nullptr;
    QLineEdit* e_punkte = nullptr;

protected:
    void open_key_dialog() override { _open_prozente(); }

private:
    void _layout();
};

}  // namespace zensomat
