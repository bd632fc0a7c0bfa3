#include "ui/printouts/key_table_printout.hpp"

#include "classtest/printout_key_table.hpp"
#include "ui/printouts/printout_painter.hpp"

namespace zensomat {

void paint_key_table(QPagedPaintDevice& device, const KeyTable& table) {
    PrintoutPainter painter(device);
    painter.title_and_head(std::string(printout_name(Printout::KeyTable)), table.head, true);
    PrintoutPainter::Table grid;
    grid.header = table.columns;
    grid.widths = table.columns.size() == 4 ? std::vector<double>{50, 140, 130, 130}
                                            : std::vector<double>{50, 140, 160};
    for (const KeyTableLine& line : table.lines) {
        std::vector<std::string> row = {line.grade, line.description, line.range};
        if (table.columns.size() == 4) {
            row.push_back(line.percent_range);
        }
        grid.rows.push_back(std::move(row));
    }
    painter.table(grid, painter.font(11));
    painter.finish();
}

}  // namespace zensomat
