#include "ui/printouts/distribution_sheet_printout.hpp"

#include <algorithm>

#include "classtest/printout_distribution_sheet.hpp"
#include "ui/printouts/printout_painter.hpp"

namespace zensomat {

namespace {

constexpr double SIGNATURE_SPACE = 40.0;  // room to sign above the line
constexpr double DATE_LINE_WIDTH = 120.0;
constexpr double GAP = 20.0;

}  // namespace

void paint_distribution_sheet(QPagedPaintDevice& device, const DistributionSheet& sheet) {
    PrintoutPainter painter(device);
    painter.title_and_head(std::string(printout_name(Printout::DistributionSheet)), sheet.head,
                           false);

    const double bar_column = painter.content_width() - 190;
    const int most = std::max(1, *std::max_element(sheet.counts.begin(), sheet.counts.end()));
    PrintoutPainter::Table grid;
    grid.header = {"Note", "Anzahl", ""};
    grid.widths = {130, 60, bar_column};
    for (std::size_t base = 0; base < sheet.counts.size(); ++base) {
        grid.rows.push_back({sheet.grade_captions[base], std::to_string(sheet.counts[base]), ""});
    }
    grid.draw_extra = [&](std::size_t index, double top, double height) {
        const double length = (bar_column - 8) * sheet.counts[index] / most;
        if (length > 0) {
            painter.fill(PrintoutPainter::MARGIN + 194, top + 3, length, height - 6,
                         QColor(0x99, 0x99, 0x99));
        }
    };
    painter.table(grid, painter.font(11));

    painter.fields(sheet.figures, painter.font(11));
    painter.skip(6);
    painter.paragraph(sheet.rule_line, painter.font(11, true));

    const QFont caption_font = painter.font(9);
    const double left = PrintoutPainter::MARGIN;
    const double signature_x = left + DATE_LINE_WIDTH + GAP;
    const double signature_width = painter.content_width() - DATE_LINE_WIDTH - GAP;
    for (const SignatureLine& signature : sheet.signatures) {
        const double caption_height =
            painter.text_height(signature.caption, caption_font, signature_width);
        painter.keep_together(SIGNATURE_SPACE + caption_height + 4);
        painter.skip(SIGNATURE_SPACE);
        const double y = painter.y();
        painter.line(left, y, left + DATE_LINE_WIDTH, y);
        painter.line(signature_x, y, signature_x + signature_width, y);
        painter.text_in(left, y + 2, DATE_LINE_WIDTH, caption_height, signature.date_caption,
                        caption_font);
        painter.text_in(signature_x, y + 2, signature_width, caption_height, signature.caption,
                        caption_font);
        painter.skip(caption_height + 4);
    }
    painter.finish();
}

}  // namespace zensomat
