#pragma once

#include <filesystem>

namespace zensomat {

class DesktopServices;

// Hands a PDF just written to the viewer; when none starts, tells where the file is.
void open_pdf_in_viewer(DesktopServices& desktop, const std::filesystem::path& pdf);

}  // namespace zensomat
