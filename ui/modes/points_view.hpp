#pragma once

#include <string>

#include "grading/grade_distribution.hpp"
#include "grading/points.hpp"
#include "ui/modes/mode_view.hpp"

class QLineEdit;

namespace zensomat {

// The points mode: name, subject, maximum and points give a grade by the percentage key.
class PointsView : public ModeView {
    Q_OBJECT

public:
    PointsView(QWidget* parent, const Settings& settings, DesktopServices& desktop);

    void calculate() override;
    void show_distribution() override;
    // Empties this view's distribution; the log stays.
    void reset_distribution() override;
    void open_key_dialog() override;

    // The key the percentage key dialog saved; the info line follows it.
    void set_key(const PercentageKey& key);
    const PercentageKey& key() const { return key_; }
    // This view's calculations; kept in memory only.
    const GradeDistribution& distribution() const { return distribution_; }

private:
    void build_layout();
    // "Prozentgrenzen:  1:98  2:80 …"
    std::string info_text() const;

    PercentageKey key_;
    GradeDistribution distribution_;

    QLineEdit* name_field_ = nullptr;
    QLineEdit* subject_field_ = nullptr;
    QLineEdit* max_points_field_ = nullptr;
    QLineEdit* points_field_ = nullptr;
};

}  // namespace zensomat
