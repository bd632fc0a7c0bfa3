#include "ui/start/bundled_fonts.hpp"

#include <QDir>
#include <QFontDatabase>

#include "common/platform.hpp"
#include "ui/widgets/qt_text.hpp"

namespace zensomat {

QStringList add_bundled_fonts(const std::filesystem::path& folder) {
    // Name filters match without regard to case: "DejaVuSans.TTF" is a font too.
    const QDir fonts(qs(path_to_utf8(folder)), QStringLiteral("*.ttf *.otf *.ttc"),
                     QDir::Name, QDir::Files | QDir::Readable);
    QStringList families;
    for (const QString& file : fonts.entryList()) {
        const int id = QFontDatabase::addApplicationFont(fonts.filePath(file));
        if (id >= 0) {
            families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    families.removeDuplicates();
    return families;
}

}  // namespace zensomat
