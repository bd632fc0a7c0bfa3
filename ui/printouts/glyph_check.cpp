#include "ui/printouts/glyph_check.hpp"

#include <QChar>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include "common/unicode.hpp"

namespace zensomat {

namespace {

// Blanks, controls, joiners, marks of direction and variation selectors: nothing to draw,
// whether a font has them or not.
bool has_no_shape(char32_t code_point) {
    switch (QChar::category(code_point)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return (code_point >= 0x180B && code_point <= 0x180F) ||
                   (code_point >= 0xFE00 && code_point <= 0xFE0F) ||
                   (code_point >= 0xE0100 && code_point <= 0xE01EF);
    }
}

}  // namespace

bool GlyphCheck::draws(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!draws(next_code_point(text, pos))) {
            return false;
        }
    }
    return true;
}

bool GlyphCheck::draws(char32_t code_point) {
    if (has_no_shape(code_point)) {
        return true;
    }
    if (const auto known = known_.find(code_point); known != known_.end()) {
        return known->second;
    }
    // Laid out as the printout lays it out, so that the fallback font is the one it takes;
    // a glyph that font lacks is left out of the runs.
    QTextLayout layout(QString::fromUcs4(&code_point, 1), font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes()) {
            drawn = drawn || (glyph != 0 && !font.pathForGlyph(glyph).isEmpty());
        }
    }
    known_.emplace(code_point, drawn);
    return drawn;
}

}  // namespace zensomat
