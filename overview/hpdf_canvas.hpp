#pragma once

#include <memory>

#include "overview/pdf_canvas.hpp"

namespace zensomat {

// A canvas that writes a compressed PDF with libharu, texts in WinAnsi encoding.
// nullptr when libharu cannot start a document; later libharu failures throw Error.
std::unique_ptr<PdfCanvas> make_hpdf_canvas(double width, double height);

}  // namespace zensomat
