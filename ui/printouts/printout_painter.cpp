#include "ui/printouts/printout_painter.hpp"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>

#include <algorithm>

#include "classtest/printout_head.hpp"
#include "common/errors.hpp"
#include "common/unicode.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

namespace {

constexpr double CELL_PADDING = 4.0;
constexpr double LINE_GAP = 2.0;
constexpr int WRAP = Qt::TextWordWrap;

}  // namespace

PrintoutPainter::PrintoutPainter(QPagedPaintDevice& device) : device_(device) {
    if (!painter_.begin(&device_)) {
        throw Error("Der Ausdruck konnte nicht begonnen werden.");
    }
    scale_ = device_.logicalDpiX() / 72.0;
    page_width_ = device_.width() / scale_;
    page_height_ = device_.height() / scale_;
}

void PrintoutPainter::finish() {
    if (!painter_.end()) {
        throw Error("Der Ausdruck konnte nicht abgeschlossen werden.");
    }
}

QRectF PrintoutPainter::device_rect(double x, double top, double width, double height) const {
    return {x * scale_, top * scale_, width * scale_, height * scale_};
}

void PrintoutPainter::new_page() {
    if (!device_.newPage()) {
        throw Error("Für den Ausdruck konnte keine neue Seite begonnen werden.");
    }
    y_ = MARGIN;
}

void PrintoutPainter::keep_together(double height) {
    // Something taller than a page starts on a page of its own and is cut there; nothing
    // the printouts draw is ever that tall.
    if (y_ + height > page_height_ - MARGIN && y_ > MARGIN) {
        new_page();
    }
}

QFont PrintoutPainter::font(double size, bool bold) const { return printout_font(size, bold); }

double PrintoutPainter::text_height(const std::string& text, const QFont& font,
                                    double width) const {
    const QFontMetricsF metrics(font, &device_);
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width * scale_, 1e9), WRAP, qs(text));
    return std::max(box.height(), metrics.height()) / scale_;
}

PrintoutPainter::FittedText PrintoutPainter::fitted_text(const std::string& text,
                                                         const QFont& font, double width,
                                                         double height) const {
    if (const double whole = text_height(text, font, width); whole <= height) {
        return {text, whole};
    }
    const auto shortened = [&text](std::size_t code_points) {
        return std::string(strip_spaces(first_code_points(text, code_points))) + "…";
    };
    // The longest start that fits with its "…"; heights grow with the text's length.
    std::size_t fits = 0;
    std::size_t too_long = count_code_points(text);
    while (too_long - fits > 1) {
        const std::size_t middle = fits + (too_long - fits) / 2;
        (text_height(shortened(middle), font, width) <= height ? fits : too_long) = middle;
    }
    std::string shown = shortened(fits);
    const double used = text_height(shown, font, width);
    if (used > height) {
        return {};
    }
    return {std::move(shown), used};
}

void PrintoutPainter::text_in(double x, double top, double width, double height,
                              const std::string& text, const QFont& font,
                              Qt::Alignment alignment) {
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.drawText(device_rect(x, top, width, height),
                      static_cast<int>(alignment) | WRAP, qs(text));
}

void PrintoutPainter::paragraph(const std::string& text, const QFont& font) {
    const double height = text_height(text, font, content_width());
    keep_together(height);
    text_in(MARGIN, y_, content_width(), height, text, font);
    y_ += height + LINE_GAP;
}

void PrintoutPainter::fields(const std::vector<PrintoutField>& fields, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    double label_width = 0.0;
    const QFontMetricsF metrics(bold, &device_);
    for (const PrintoutField& field : fields) {
        label_width = std::max(label_width, metrics.horizontalAdvance(qs(field.label + ":")));
    }
    label_width = label_width / scale_ + 8.0;
    const double value_width = content_width() - label_width;
    for (const PrintoutField& field : fields) {
        const double height = text_height(field.value, font, value_width);
        keep_together(height);
        text_in(MARGIN, y_, label_width, height, field.label + ":", bold);
        text_in(MARGIN + label_width, y_, value_width, height, field.value, font);
        y_ += height + LINE_GAP;
    }
}

void PrintoutPainter::title_and_head(const std::string& printout_name, const PrintoutHead& head,
                                     bool with_key) {
    paragraph(printout_name + " – " + head.title, font(16, true));
    skip(6);
    std::vector<PrintoutField> shown = head.fields;
    if (with_key) {
        shown.push_back(head.key);
    }
    fields(shown, font(10));
    skip(10);
}

double PrintoutPainter::row_height(const std::vector<std::string>& cells,
                                   const std::vector<double>& widths, const QFont& font) const {
    double height = 0.0;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        height = std::max(height, text_height(cells[i], font, widths[i] - 2 * CELL_PADDING));
    }
    return height + 2 * CELL_PADDING;
}

void PrintoutPainter::table_row(const std::vector<std::string>& cells,
                                const std::vector<double>& widths, double height,
                                const QFont& font, bool header) {
    double total = 0.0;
    for (const double width : widths) {
        total += width;
    }
    if (header) {
        fill(MARGIN, y_, total, height, QColor(0xe8, 0xe8, 0xe8));
    }
    double x = MARGIN;
    for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
        text_in(x + CELL_PADDING, y_ + CELL_PADDING, widths[i] - 2 * CELL_PADDING,
                height - 2 * CELL_PADDING, cells[i], font);
        x += widths[i];
    }
    line(MARGIN, y_ + height, MARGIN + total, y_ + height, header ? 0.8 : 0.4);
}

void PrintoutPainter::table(const Table& table, const QFont& font) {
    QFont bold = font;
    bold.setBold(true);
    const double header_height = row_height(table.header, table.widths, bold);
    const auto header = [&] {
        table_row(table.header, table.widths, header_height, bold, true);
        y_ += header_height;
    };
    keep_together(header_height + (table.rows.empty()
                                       ? 0.0
                                       : row_height(table.rows.front(), table.widths, font)));
    header();
    for (std::size_t index = 0; index < table.rows.size(); ++index) {
        const double height = row_height(table.rows[index], table.widths, font);
        if (y_ + height > page_height_ - MARGIN) {
            new_page();
            header();
        }
        table_row(table.rows[index], table.widths, height, font, false);
        if (table.draw_extra) {
            table.draw_extra(index, y_, height);
        }
        y_ += height;
    }
    skip(10);
}

void PrintoutPainter::line(double x1, double y1, double x2, double y2, double width,
                           Qt::PenStyle style) {
    QPen pen(Qt::black);
    pen.setWidthF(width * scale_);
    pen.setStyle(style);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1 * scale_, y1 * scale_), QPointF(x2 * scale_, y2 * scale_));
}

void PrintoutPainter::fill(double x, double top, double width, double height,
                           const QColor& colour) {
    painter_.fillRect(device_rect(x, top, width, height), colour);
}

QFont printout_font(double size, bool bold) {
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(size);
    font.setBold(bold);
    // A PDF's text is read back from its glyphs: the ligature of "ff" in "Hoffmann" would
    // come back as one character. Scripts that need shaping to be legible keep it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

std::string pdf_bytes(const std::string& title,
                      const std::function<void(QPagedPaintDevice&)>& paint) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        writer.setTitle(qs(title));
        writer.setCreator(QStringLiteral("Zensomat"));
        paint(writer);
    }
    return bytes.toStdString();
}

}  // namespace zensomat
