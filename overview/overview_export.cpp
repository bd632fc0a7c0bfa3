#include "overview/overview_export.hpp"

#include <future>
#include <memory>
#include <vector>

#include "common/atomic_file.hpp"
#include "overview/combined_table.hpp"
#include "overview/overview_report.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

OverviewOutcome export_overview(const Settings& settings, std::vector<TornRow>& torn,
                                const PdfCanvasFactory& make_canvas) {
    std::vector<ResultRow> rows = read_combined_rows(settings, torn);
    if (rows.empty()) {
        return {};
    }
    sort_combined_table(rows);
    // The CSV comes first, so that the teacher has it even when the PDF fails: it is
    // written and put in place beside the drawing, which only reads the table, and the
    // PDF is saved only once the CSV is complete. Its file is opened here, so that a
    // blocked folder fails before anything is drawn.
    OverviewOutcome outcome{OverviewOutcome::Result::Written, overview_csv_file(settings), {}};
    auto csv = std::make_unique<AtomicFile>(outcome.csv, NewFileAccess::OwnerOnly);
    std::future<void> csv_written =
        std::async(std::launch::async, [file = std::move(csv), &rows] {
            write_overview_csv_rows(*file, rows);
            file->commit();
        });

    std::unique_ptr<AtomicFile> pdf_file;
    std::future<void> canvas_freed;
    try {
        std::unique_ptr<PdfCanvas> canvas = make_canvas(PAGE_WIDTH, PAGE_HEIGHT);
        if (!canvas) {
            csv_written.get();
            outcome.result = OverviewOutcome::Result::PdfLibraryMissing;
            return outcome;
        }
        outcome.pdf = overview_pdf_file(settings);
        draw_overview_report(*canvas, rows);
        csv_written.get();
        // The table is not needed any more; releasing it costs time that the saving of
        // the document can hide.
        std::future<void> released = std::async(
            std::launch::async, [table = std::move(rows)]() mutable { table = {}; });
        pdf_file = std::make_unique<AtomicFile>(outcome.pdf, NewFileAccess::OwnerOnly);
        canvas->save(*pdf_file);
        // A document of thousands of pages takes a while to free; the commit waits for
        // the disk meanwhile.
        canvas_freed = std::async(std::launch::async,
                                  [document = std::move(canvas)]() mutable { document.reset(); });
    } catch (...) {
        // The CSV thread still reads the table; and a CSV that could not be put in place
        // is the first failure to report.
        if (csv_written.valid()) {
            csv_written.get();
        }
        throw;
    }
    pdf_file->commit();
    return outcome;
}

}  // namespace zensomat
