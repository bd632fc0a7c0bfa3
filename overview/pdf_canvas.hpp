#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zensomat {

class AtomicFile;

// The standard PDF fonts the report uses; every PDF viewer has them built in.
inline constexpr std::string_view HELVETICA = "Helvetica";
inline constexpr std::string_view HELVETICA_BOLD = "Helvetica-Bold";

struct RgbColor {
    double red = 0.0;  // each 0…1
    double green = 0.0;
    double blue = 0.0;

    bool operator==(const RgbColor&) const = default;
};

// What the report needs from a PDF writer. Positions are PDF points from the bottom-left
// corner of the page; texts are UTF-8. A canvas starts with one empty page, and nothing
// set on a page (font, line width, stroke colour) carries over to the next one.
class PdfCanvas {
public:
    virtual ~PdfCanvas() = default;

    virtual void set_font(std::string_view name, double size) = 0;
    // The text's baseline starts at (x, y).
    virtual void text_left(double x, double y, std::string_view text) = 0;
    // The text's baseline ends at (x, y).
    virtual void text_right(double x, double y, std::string_view text) = 0;
    virtual void set_line_width(double width) = 0;
    virtual void set_stroke_color(const RgbColor& color) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // Ends the current page and begins a new one of the same size.
    virtual void new_page() = 0;
    // Writes the finished document as a PDF into `file`; putting it in place is the
    // caller's commit.
    virtual void save(AtomicFile& file) = 0;
};

// Makes a canvas with pages of the given width and height; nullptr when no PDF document
// can be created at all (the PDF library is missing or refuses to start).
using PdfCanvasFactory = std::function<std::unique_ptr<PdfCanvas>(double width, double height)>;

}  // namespace zensomat
