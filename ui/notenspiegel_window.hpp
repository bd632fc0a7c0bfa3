#pragma once

#include <QWidget>

#include <array>

namespace zensomat {

// The distribution of base grades 1 to 6 as counts and percentages of `total`; shows
// the numbers of the moment it was opened.
class NotenspiegelWindow : public QWidget {
    Q_OBJECT

public:
    NotenspiegelWindow(QWidget* parent, const QString& title, const QString& heading,
                       const std::array<int, 6>& counts, int total);
};

}  // namespace zensomat
