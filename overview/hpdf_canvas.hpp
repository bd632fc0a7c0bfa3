#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "overview/pdf_canvas.hpp"

namespace zensomat {

// TrueType files for the texts that WinAnsi cannot show, each list in order of
// preference: the first file that loads is used, for the texts in Helvetica and in
// Helvetica-Bold respectively.
struct UnicodeFontFiles {
    std::vector<std::filesystem::path> regular;
    std::vector<std::filesystem::path> bold;
};

// DejaVu Sans, else Noto Sans, where Debian installs them; before them those in the folder
// "fonts" beside the program, when it has one (the Windows program does).
UnicodeFontFiles installed_unicode_fonts();

// A canvas that writes a compressed PDF with libharu. Texts that code page 1252 can show
// are drawn in WinAnsi encoding with the standard font that was set; a text with other
// letters is drawn whole in an embedded subset of the matching Unicode font, at the
// same place and size, loaded from `unicode_fonts` when the first such text comes. With
// no usable font file such a text keeps the WinAnsi stand-ins.
// nullptr when libharu cannot start a document; later libharu failures throw Error.
std::unique_ptr<PdfCanvas> make_hpdf_canvas(
    double width, double height, UnicodeFontFiles unicode_fonts = installed_unicode_fonts());

// The program's own report canvas: libharu with the Unicode fonts of this system.
std::unique_ptr<PdfCanvas> make_report_canvas(double width, double height);

}  // namespace zensomat
