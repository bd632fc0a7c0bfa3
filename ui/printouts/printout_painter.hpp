#pragma once

#include <QFont>
#include <QPainter>

#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace zensomat {

struct PrintoutField;
struct PrintoutHead;

// Lays out the class test printouts on any paged device (QPdfWriter, QPrinter) in points
// from the top left corner of the page, line by line from the top, and starts a new page
// before anything that would not fit, so that no line is ever cut.
class PrintoutPainter {
public:
    // Begins painting; throws Error when the device cannot be painted on.
    explicit PrintoutPainter(QPagedPaintDevice& device);
    PrintoutPainter(const PrintoutPainter&) = delete;
    PrintoutPainter& operator=(const PrintoutPainter&) = delete;

    // Finishes the last page; throws Error when the device could not take it.
    void finish();

    double page_width() const { return page_width_; }
    double page_height() const { return page_height_; }
    static constexpr double MARGIN = 42.5;  // 15 mm
    double content_width() const { return page_width_ - 2 * MARGIN; }
    double y() const { return y_; }

    void new_page();
    // A new page when `height` points no longer fit above the bottom margin.
    void keep_together(double height);
    void skip(double height) { y_ += height; }

    // The program's font family at `size` points.
    QFont font(double size, bool bold = false) const;
    // Height of `text` wrapped at `width` points.
    double text_height(const std::string& text, const QFont& font, double width) const;
    // `text` as far as it fits into `height` points wrapped at `width`, ended with "…" when it
    // had to be shortened, with the height it takes; empty when not even that fits.
    struct FittedText {
        std::string text;
        double height = 0.0;
    };
    FittedText fitted_text(const std::string& text, const QFont& font, double width,
                           double height) const;
    // Draws `text` wrapped inside the box, clipped to it.
    void text_in(double x, double top, double width, double height, const std::string& text,
                 const QFont& font, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

    // A wrapped paragraph across the content width, kept on one page, and the line after it.
    void paragraph(const std::string& text, const QFont& font);

    // "Notenschlüssel – Bruchrechnen 6b", then the head's fields and, when asked, its key.
    void title_and_head(const std::string& printout_name, const PrintoutHead& head,
                        bool with_key);
    // "label: value" rows with the labels in a column of their own.
    void fields(const std::vector<PrintoutField>& fields, const QFont& font);

    // A table: a bold shaded header, then the rows; a row that does not fit starts a new
    // page, which repeats the header. `widths` in points; `draw_extra` may paint into the
    // row's rest (right of the columns), given the row's index, top and height.
    struct Table {
        std::vector<std::string> header;
        std::vector<std::vector<std::string>> rows;
        std::vector<double> widths;
        std::function<void(std::size_t, double, double)> draw_extra;
    };
    void table(const Table& table, const QFont& font);

    // Lines in points.
    void line(double x1, double y1, double x2, double y2, double width = 0.5,
              Qt::PenStyle style = Qt::SolidLine);
    void fill(double x, double top, double width, double height, const QColor& colour);

private:
    QRectF device_rect(double x, double top, double width, double height) const;
    void table_row(const std::vector<std::string>& cells, const std::vector<double>& widths,
                   double height, const QFont& font, bool header);
    double row_height(const std::vector<std::string>& cells, const std::vector<double>& widths,
                      const QFont& font) const;

    QPagedPaintDevice& device_;
    QPainter painter_;
    double scale_ = 1.0;  // device pixels per point
    double page_width_ = 0.0;
    double page_height_ = 0.0;
    double y_ = MARGIN;
};

// The printouts' font: the program's family at `size` points.
QFont printout_font(double size, bool bold = false);

// A4 PDF of what `paint` draws, in memory, so that the file can be written in one step.
std::string pdf_bytes(const std::string& title,
                      const std::function<void(QPagedPaintDevice&)>& paint);

}  // namespace zensomat
