#include "ui/style.hpp"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>

namespace zensomat {

namespace {

// ".QFrame" matches plain frames only: text areas and other frame-derived widgets keep
// the theme's look. Fonts are left to QApplication::setFont so that single labels can
// still be given their own font.
constexpr const char* STYLE_SHEET = R"(
.QFrame { background-color: #f9f9f9; }
QLabel { background-color: #f9f9f9; }
QPushButton { padding: 4px 8px; }
QLabel[labelStyle="CalcStatusBad"] { color: #777777; font-size: 9pt; font-style: italic; font-weight: normal; }
QLabel[labelStyle="CalcStatusGood"] { color: #1a7f37; font-size: 9pt; font-style: normal; font-weight: bold; }
)";

}  // namespace

void _style() {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
            QApplication::setStyle(fusion);
        }
    }
    QFont font = QApplication::font();
    if (font.pointSize() != 10) {
        font.setPointSize(10);
        QApplication::setFont(font);
    }
    if (qApp->styleSheet() != QLatin1String(STYLE_SHEET)) {
        qApp->setStyleSheet(QLatin1String(STYLE_SHEET));
    }
}

void set_label_style(QLabel* label, const char* style_name) {
    if (label->property("labelStyle").toString() == QLatin1String(style_name)) {
        return;
    }
    label->setProperty("labelStyle", QLatin1String(style_name));
    // Property selectors are evaluated at polish time only.
    label->style()->unpolish(label);
    label->style()->polish(label);
}

void set_label_font(QWidget* widget, int point_size, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(point_size);
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace zensomat
