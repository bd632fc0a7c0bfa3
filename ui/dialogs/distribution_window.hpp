#pragma once

#include <QWidget>

#include "grading/grade_distribution.hpp"

namespace zensomat {

// The distribution of base grades 1 to 6 as counts and percentages of its total; shows
// the numbers of the moment it was opened.
class DistributionWindow : public QWidget {
    Q_OBJECT

public:
    DistributionWindow(QWidget* parent, const QString& title, const QString& heading,
                       const GradeDistribution& grades);
};

}  // namespace zensomat
