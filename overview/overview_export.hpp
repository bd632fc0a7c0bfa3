#pragma once

#include <filesystem>
#include <vector>

#include "overview/hpdf_canvas.hpp"
#include "overview/pdf_canvas.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

// What the overview did; the caller tells the teacher.
struct OverviewOutcome {
    enum class Result {
        NoData,             // neither log holds a row: nothing was written
        PdfLibraryMissing,  // gesamt_export.csv was written, the PDF library cannot start
        Written,            // gesamt_export.csv and gesamt_export.pdf were written
    };

    Result result = Result::NoData;
    std::filesystem::path csv;  // where the CSV was written, unless NoData
    std::filesystem::path pdf;  // where the PDF was written, when Written

    bool operator==(const OverviewOutcome&) const = default;
};

// The overview of both result logs: gesamt_export.csv sorted by pupil and time, then
// gesamt_export.pdf drawn on the canvas that `make_canvas` makes (nullptr stands for a
// missing PDF library). Failures leave as Error, and every file keeps its earlier content
// unless its replacement is complete. A torn last row that the reading set aside is added
// to `torn`, whether the overview then succeeds or fails, for the caller to tell.
OverviewOutcome export_overview(const Settings& settings, std::vector<TornRow>& torn,
                                const PdfCanvasFactory& make_canvas = make_report_canvas);

}  // namespace zensomat
