#include "bench/bare_libharu_report.hpp"

#include <hpdf.h>

#include <stdexcept>
#include <string>

#include "common/platform.hpp"

namespace zensomat::bench {

void draw_with_bare_libharu(const std::vector<support::RecordingCanvas::Op>& ops, double width,
                            double height, const std::filesystem::path& target) {
    using Kind = support::RecordingCanvas::Kind;
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    if (!doc) {
        throw std::runtime_error("libharu cannot start a document");
    }
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    const HPDF_Font regular = HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding");
    const HPDF_Font bold = HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding");
    const auto add_page = [&] {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(width));
        HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(height));
        return page;
    };
    const auto real = [](double value) { return static_cast<HPDF_REAL>(value); };

    HPDF_Page page = add_page();
    bool in_text = false;
    for (const auto& op : ops) {
        switch (op.kind) {
            case Kind::Font:
                HPDF_Page_SetFontAndSize(page, op.text == "Helvetica" ? regular : bold,
                                         real(op.x1));
                break;
            case Kind::TextLeft:
            case Kind::TextRight: {
                if (!in_text) {
                    HPDF_Page_BeginText(page);
                    in_text = true;
                }
                const HPDF_REAL shift = op.kind == Kind::TextRight
                                            ? HPDF_Page_TextWidth(page, op.text.c_str())
                                            : 0.0f;
                HPDF_Page_TextOut(page, real(op.x1) - shift, real(op.y1), op.text.c_str());
                break;
            }
            case Kind::LineWidth:
                HPDF_Page_SetLineWidth(page, real(op.x1));
                break;
            case Kind::StrokeColor:
                HPDF_Page_SetRGBStroke(page, real(op.color.red), real(op.color.green),
                                       real(op.color.blue));
                break;
            case Kind::Line:
                if (in_text) {
                    HPDF_Page_EndText(page);
                    in_text = false;
                }
                HPDF_Page_MoveTo(page, real(op.x1), real(op.y1));
                HPDF_Page_LineTo(page, real(op.x2), real(op.y2));
                HPDF_Page_Stroke(page);
                break;
            case Kind::NewPage:
                if (in_text) {
                    HPDF_Page_EndText(page);
                    in_text = false;
                }
                page = add_page();
                break;
        }
    }
    if (in_text) {
        HPDF_Page_EndText(page);
    }
    const HPDF_STATUS saved = HPDF_SaveToFile(doc, path_to_utf8(target).c_str());
    HPDF_Free(doc);
    if (saved != HPDF_OK) {
        throw std::runtime_error("libharu cannot save " + path_to_utf8(target));
    }
}

}  // namespace zensomat::bench
