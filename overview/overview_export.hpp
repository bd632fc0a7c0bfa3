#pragma once

#include "common/desktop_services.hpp"
#include "overview/pdf_canvas.hpp"

namespace zensomat {

// The overview of both result logs: gesamt_export.csv sorted by pupil and time, then
// gesamt_export.pdf drawn with libharu and handed to the system's viewer. Notices go
// through `desktop`; failures leave as Error, and every file keeps its earlier content
// unless its replacement is complete.
void combine_csvs_and_export_pdf_grouped_by_student(DesktopServices& desktop);

// The same with the canvas that draws the report; a factory that returns nullptr stands
// for a missing PDF library.
void combine_csvs_and_export_pdf_grouped_by_student(DesktopServices& desktop,
                                                    const PdfCanvasFactory& make_canvas);

}  // namespace zensomat
