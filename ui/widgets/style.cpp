#include "ui/widgets/style.hpp"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace zensomat {

namespace {

// ".QFrame" matches plain frames only: text areas and other frame-derived widgets keep
// the palette's look. Fonts are left to QApplication::setFont so that single labels can
// still be given their own font.
constexpr const char* STYLE_SHEET = R"(
.QFrame { background-color: #f9f9f9; }
QLabel { background-color: #f9f9f9; }
QPushButton { padding: 4px 8px; }
QLabel[labelStyle="CalcStatusBad"] { color: #777777; font-size: 9pt; font-style: italic; font-weight: normal; }
QLabel[labelStyle="CalcStatusGood"] { color: #1a7f37; font-size: 9pt; font-style: normal; font-weight: bold; }
)";

struct RoleColours {
    QPalette::ColorRole role;
    const char* normal;    // active and inactive windows
    const char* disabled;
};

// Texts stay at 4.5:1 or more against every background they are drawn on, the disabled
// ones included, so that nothing is left to the theme. The window itself is "#f9f9f9"
// like the frames and labels on it, so dialogs show one even background.
constexpr RoleColours ROLES[] = {
    {QPalette::Window, "#f9f9f9", "#f9f9f9"},
    {QPalette::WindowText, "#1a1a1a", "#6a6a6a"},
    {QPalette::Base, "#ffffff", "#f3f3f3"},
    {QPalette::AlternateBase, "#f2f2f2", "#f3f3f3"},
    {QPalette::Text, "#1a1a1a", "#6a6a6a"},
    {QPalette::PlaceholderText, "#6b6b6b", "#6b6b6b"},
    {QPalette::Button, "#efefef", "#efefef"},
    {QPalette::ButtonText, "#1a1a1a", "#6a6a6a"},
    {QPalette::BrightText, "#ffffff", "#ffffff"},
    {QPalette::Light, "#ffffff", "#ffffff"},
    {QPalette::Midlight, "#e3e3e3", "#e3e3e3"},
    {QPalette::Mid, "#b8b8b8", "#b8b8b8"},
    {QPalette::Dark, "#9f9f9f", "#9f9f9f"},
    {QPalette::Shadow, "#767676", "#767676"},
    {QPalette::Highlight, "#1f5fa8", "#6a6a6a"},
    {QPalette::HighlightedText, "#ffffff", "#ffffff"},
    {QPalette::Link, "#0b57b0", "#6a6a6a"},
    {QPalette::LinkVisited, "#6b3fa0", "#6a6a6a"},
    {QPalette::ToolTipBase, "#ffffdc", "#ffffdc"},
    {QPalette::ToolTipText, "#1a1a1a", "#1a1a1a"},
};

// Fusion looks the same on every desktop; only the palette and the style sheet are ours.
constexpr const char* STYLE_NAME = "fusion";

bool has_program_style() {
    const auto is_program_style = [](const QObject* object) {
        const auto* style = qobject_cast<const QStyle*>(object);
        return style && style->name() == QLatin1String(STYLE_NAME);
    };
    // An application style sheet wraps the style in one of its own and adopts it.
    const QStyle* style = QApplication::style();
    return is_program_style(style) || std::ranges::any_of(style->children(), is_program_style);
}

}  // namespace

QPalette program_palette() {
    QPalette palette;
    for (const RoleColours& entry : ROLES) {
        const QColor normal(QLatin1String(entry.normal));
        palette.setColor(QPalette::Active, entry.role, normal);
        palette.setColor(QPalette::Inactive, entry.role, normal);
        palette.setColor(QPalette::Disabled, entry.role, QColor(QLatin1String(entry.disabled)));
    }
    return palette;
}

void apply_style() {
    if (!has_program_style()) {
        QApplication::setStyle(QLatin1String(STYLE_NAME));
    }
    // After the style: setting a style may hand the application the style's palette.
    const QPalette palette = program_palette();
    if (QApplication::palette() != palette) {
        QApplication::setPalette(palette);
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

void set_text_colour(QWidget* widget, const char* colour) {
    widget->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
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

QString grade_colour(int base_grade) {
    if (base_grade <= 2) {
        return QStringLiteral("#2e7d32");
    }
    if (base_grade <= 4) {
        return QStringLiteral("#f9a825");
    }
    return QStringLiteral("#c62828");
}

QFont label_font(int point_size, bool bold) {
    QFont font = QApplication::font();
    font.setPointSize(point_size);
    font.setBold(bold);
    return font;
}

void set_label_font(QWidget* widget, int point_size, bool bold) {
    widget->setFont(label_font(point_size, bold));
}

}  // namespace zensomat
