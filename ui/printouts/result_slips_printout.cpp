#include "ui/printouts/result_slips_printout.hpp"

#include "classtest/printout_slips.hpp"
#include "ui/printouts/printout_painter.hpp"

namespace zensomat {

namespace {

constexpr double SLIP_MARGIN = 28.0;  // inside each quarter, clear of the cut

// Draws the slip in the quarter from `top`, line by line. A remark too long for the quarter
// is shortened with "…" at a line's end, so that it neither spills onto the next slip nor
// takes the place of the class's distribution below it.
void paint_slip(PrintoutPainter& painter, const ResultSlip& slip,
                const std::optional<std::string>& distribution, double top, double height) {
    const double x = SLIP_MARGIN + 14;
    const double width = painter.page_width() - 2 * x;
    const double bottom = top + height - SLIP_MARGIN / 2;
    const QFont distribution_font = painter.font(9);
    const double reserved =
        distribution ? painter.text_height(*distribution, distribution_font, width) + 3 : 0.0;
    const double text_bottom = bottom - reserved;
    double y = top + SLIP_MARGIN / 2;
    const auto put = [&](const std::string& text, const QFont& font, double limit) {
        const PrintoutPainter::FittedText shown = painter.fitted_text(text, font, width, limit - y);
        if (shown.text.empty()) {
            return;
        }
        painter.text_in(x, y, width, shown.height, shown.text, font);
        y += shown.height + 3;
    };
    put(slip.name, slip_name_font(), text_bottom);
    put(slip.head_line, painter.font(9), text_bottom);
    y += 4;
    put("Ergebnis: " + slip.result, painter.font(11), text_bottom);
    put("Note: " + slip.grade, painter.font(11, true), text_bottom);
    if (!slip.remark.empty()) {
        put("Bemerkung: " + slip.remark, painter.font(10), text_bottom);
    }
    if (distribution) {
        put(*distribution, distribution_font, bottom);
    }
}

}  // namespace

QFont slip_name_font() { return printout_font(14, true); }

void paint_result_slips(QPagedPaintDevice& device, const ResultSlips& slips) {
    PrintoutPainter painter(device);
    const double quarter = painter.page_height() / SLIPS_PER_PAGE;
    for (std::size_t index = 0; index < slips.slips.size(); ++index) {
        const int place = static_cast<int>(index % SLIPS_PER_PAGE);
        if (place == 0) {
            if (index > 0) {
                painter.new_page();
            }
            for (int cut = 1; cut < SLIPS_PER_PAGE; ++cut) {
                painter.line(0, cut * quarter, painter.page_width(), cut * quarter, 0.5,
                             Qt::DashLine);
            }
        }
        paint_slip(painter, slips.slips[index], slips.distribution, place * quarter, quarter);
    }
    painter.finish();
}

}  // namespace zensomat
