#include "ui/dialogs/distribution_window.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/style.hpp"
#include "ui/widgets/widget_helpers.hpp"

namespace zensomat {

DistributionWindow::DistributionWindow(QWidget* parent, const QString& title,
                                       const QString& heading, const GradeDistribution& grades)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("distribution_window"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);

    QGridLayout* grid = framed_grid(this, 8);
    grid->setHorizontalSpacing(16);

    auto* head = new QLabel(heading, this);
    head->setObjectName(QStringLiteral("heading_label"));
    set_label_font(head, 12, true);
    head->setContentsMargins(0, 8, 0, 8);
    grid->addWidget(head, 0, 0, 1, 3);

    int column = 0;
    for (const char* text : {"Note", "Anzahl", "Prozent"}) {
        grid->addWidget(new QLabel(QString::fromUtf8(text), this), 1, column++);
    }
    for (int grade = 1; grade <= 6; ++grade) {
        const int count = grades.count(grade);
        const QString name = QStringLiteral("grade_%1_").arg(grade);
        const QString cells[] = {QString::number(grade), QString::number(count),
                                 percent_text(count, grades.total())};
        const char* kinds[] = {"label", "count_label", "percent_label"};
        for (int c = 0; c < 3; ++c) {
            auto* label = new QLabel(cells[c], this);
            label->setObjectName(name + QLatin1String(kinds[c]));
            grid->addWidget(label, grade + 1, c);
        }
    }

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("close_button"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    grid->addItem(new QSpacerItem(0, 8), 8, 0);
    grid->addWidget(close, 9, 0, 1, 3, Qt::AlignHCenter);
    grid->addItem(new QSpacerItem(0, 8), 10, 0);
}

}  // namespace zensomat
