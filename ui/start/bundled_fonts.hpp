#pragma once

#include <QStringList>

#include <filesystem>

namespace zensomat {

// The fonts that the program brings along in its own folder, where the system may lack
// the faces for names in some scripts (a plain Windows, Wine). Adds every TrueType and
// OpenType file of `folder` to the program's fonts and returns the families they hold;
// a file that is no font is passed over. A missing folder adds nothing.
QStringList add_bundled_fonts(const std::filesystem::path& folder);

// The folder "fonts" beside the program.
std::filesystem::path bundled_fonts_folder();

}  // namespace zensomat
