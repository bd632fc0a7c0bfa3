#pragma once

#include <QStringList>

#include <filesystem>

namespace zensomat {

// Adds every TrueType and OpenType file of `folder` (bundled_fonts_dir() for the
// program) to the program's fonts and returns the families they hold; a file that is no
// font is passed over. A missing folder adds nothing.
QStringList add_bundled_fonts(const std::filesystem::path& folder);

}  // namespace zensomat
