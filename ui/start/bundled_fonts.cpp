#include "ui/start/bundled_fonts.hpp"

#include <QFontDatabase>

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "common/platform.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

QStringList add_bundled_fonts(const std::filesystem::path& folder) {
    QStringList families;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return families;
    }
    for (const auto& entry : entries) {
        std::string extension = path_to_utf8(entry.path().extension());
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") {
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(qs(path_to_utf8(entry.path())));
        if (id >= 0) {
            families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    families.removeDuplicates();
    return families;
}

std::filesystem::path bundled_fonts_folder() {
    return executable_folder() / "fonts";
}

}  // namespace zensomat
