// Build tool: writes the logo in the sizes that desktops ask for, as the hicolor icon
// theme lays them out, resampled with the program's own Lanczos filter.
//
//   zensomat_icon_sizes <logo.png> <folder> <icon name> <size>...
//
// makes <folder>/<size>x<size>/apps/<icon name>.png for every size.

#include <QDir>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <exception>

#include "ui/widgets/lanczos_resize.hpp"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <logo.png> <folder> <icon name> <size>...\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage logo = reader.read();
    if (logo.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        try {
            if (!QDir().mkpath(apps) || !zensomat::lanczos_resize(logo, size, size).save(file, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    return 0;
}
