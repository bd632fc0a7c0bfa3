#include "ui/result_slips_printout.hpp"

#include "classtest/printout_slips.hpp"
#include "ui/printout_painter.hpp"

namespace zensomat {

namespace {

constexpr double SLIP_MARGIN = 28.0;  // inside each quarter, clear of the cut

// Draws the slip in the quarter from `top`, line by line; a remark too long for the quarter
// is cut at its bottom rather than spill onto the next slip.
void paint_slip(PrintoutPainter& painter, const ResultSlip& slip,
                const std::optional<std::string>& distribution, double top, double height) {
    const double x = SLIP_MARGIN + 14;
    const double width = painter.page_width() - 2 * x;
    const double bottom = top + height - SLIP_MARGIN / 2;
    double y = top + SLIP_MARGIN / 2;
    const auto put = [&](const std::string& text, const QFont& font) {
        if (text.empty() || y >= bottom) {
            return;
        }
        const double needed = painter.text_height(text, font, width);
        const double shown = std::min(needed, bottom - y);
        painter.text_in(x, y, width, shown, text, font);
        y += shown + 3;
    };
    put(slip.name, painter.font(14, true));
    put(slip.head_line, painter.font(9));
    y += 4;
    put("Ergebnis: " + slip.result, painter.font(11));
    put("Note: " + slip.grade, painter.font(11, true));
    if (!slip.remark.empty()) {
        put("Bemerkung: " + slip.remark, painter.font(10));
    }
    if (distribution) {
        put(*distribution, painter.font(9));
    }
}

}  // namespace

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
