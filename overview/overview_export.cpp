#include "overview/overview_export.hpp"

#include <exception>
#include <future>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/platform.hpp"
#include "overview/combined_table.hpp"
#include "overview/hpdf_canvas.hpp"
#include "overview/overview_report.hpp"
#include "storage/result_files.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

namespace {

constexpr const char* PDF_LIBRARY_MISSING =
    "Für den PDF-Export wird die PDF-Bibliothek libharu (Debian-Paket libhpdf-2.3.0) "
    "benötigt.\n"
    "\n"
    "Installationshinweis:\n"
    "  sudo apt install libhpdf-2.3.0\n"
    "\n"
    "Die Datei 'gesamt_export.csv' wurde dennoch erstellt.";

void open_in_viewer(DesktopServices& desktop, const std::filesystem::path& pdf) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(pdf, error);
    if (error) {
        absolute = pdf;
    }
    try {
        desktop.open_file(absolute);
    } catch (const std::exception& failure) {
        desktop.information("Fertig", "PDF erstellt: " + shown_path(absolute) +
                                          "\n\nKonnte nicht automatisch geöffnet werden:\n" +
                                          failure.what());
    }
}

}  // namespace

void combine_csvs_and_export_pdf_grouped_by_student(const Settings& settings,
                                                    DesktopServices& desktop,
                                                    std::vector<TornRow>& torn) {
    combine_csvs_and_export_pdf_grouped_by_student(settings, desktop, torn, make_hpdf_canvas);
}

void combine_csvs_and_export_pdf_grouped_by_student(const Settings& settings,
                                                    DesktopServices& desktop,
                                                    std::vector<TornRow>& torn,
                                                    const PdfCanvasFactory& make_canvas) {
    std::vector<ResultRow> rows = read_combined_rows(settings, torn);
    if (rows.empty()) {
        desktop.information("Keine Daten", "Es wurden noch keine Ergebnisse gespeichert.");
        return;
    }
    sort_combined_table(rows);
    // The CSV comes first, so that the teacher has it even when the PDF fails: it is
    // written and put in place beside the drawing, which only reads the table, and the
    // PDF is saved only once the CSV is complete. Its file is opened here, so that a
    // blocked folder fails before anything is drawn.
    auto csv = std::make_unique<AtomicFile>(overview_csv_file(settings));
    std::future<void> csv_written =
        std::async(std::launch::async, [file = std::move(csv), &rows] {
            write_overview_csv_rows(*file, rows);
            file->commit();
        });

    std::filesystem::path pdf;
    std::unique_ptr<AtomicFile> pdf_file;
    std::future<void> canvas_freed;
    try {
        std::unique_ptr<PdfCanvas> canvas = make_canvas(PAGE_WIDTH, PAGE_HEIGHT);
        if (!canvas) {
            csv_written.get();
            desktop.warning("PDF-Bibliothek fehlt", PDF_LIBRARY_MISSING);
            return;
        }
        pdf = overview_pdf_file(settings);
        draw_overview_report(*canvas, rows);
        csv_written.get();
        // The table is not needed any more; releasing it costs time that the saving of
        // the document can hide.
        std::future<void> released = std::async(
            std::launch::async, [table = std::move(rows)]() mutable { table = {}; });
        pdf_file = std::make_unique<AtomicFile>(pdf);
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
    open_in_viewer(desktop, pdf);
}

}  // namespace zensomat
