#pragma once

#include <vector>

#include "common/desktop_services.hpp"
#include "overview/pdf_canvas.hpp"
#include "storage/log_repair.hpp"

namespace zensomat {

class Settings;

// The overview of both result logs: gesamt_export.csv sorted by pupil and time, then
// gesamt_export.pdf drawn with libharu and handed to the system's viewer. Notices go
// through `desktop`; failures leave as Error, and every file keeps its earlier content
// unless its replacement is complete. A torn last row that the reading set aside is added
// to `torn`, whether the overview then succeeds or fails, for the caller to tell.
void combine_csvs_and_export_pdf_grouped_by_student(const Settings& settings,
                                                    DesktopServices& desktop,
                                                    std::vector<TornRow>& torn);

// The same with the canvas that draws the report; a factory that returns nullptr stands
// for a missing PDF library.
void combine_csvs_and_export_pdf_grouped_by_student(const Settings& settings,
                                                    DesktopServices& desktop,
                                                    std::vector<TornRow>& torn,
                                                    const PdfCanvasFactory& make_canvas);

}  // namespace zensomat
