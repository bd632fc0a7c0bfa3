// Build tool: writes the logo in the sizes that desktops ask for, resampled with the
// program's own Lanczos filter.
//
//   zensomat_icon_sizes <logo.png> <folder> <icon name> <size>...
//
// makes <folder>/<size>x<size>/apps/<icon name>.png for every size, as the hicolor icon
// theme lays them out;
//
//   zensomat_icon_sizes --ico <logo.png> <file.ico> <size>...
//
// makes one Windows icon file holding every size (at most 256) as a PNG image.

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <exception>
#include <optional>

#include "ui/widgets/lanczos_resize.hpp"

namespace {

std::optional<QImage> read_logo(const char* file_name) {
    QImageReader reader(QString::fromLocal8Bit(file_name));
    QImage logo = reader.read();
    if (logo.isNull()) {
        std::fprintf(stderr, "%s: %s\n", file_name, qPrintable(reader.errorString()));
        return std::nullopt;
    }
    return logo;
}

std::optional<QList<int>> read_sizes(int argc, char** argv, int first, int largest) {
    QList<int> sizes;
    for (int i = first; i < argc; ++i) {
        bool number = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size <= 0 || size > largest) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return std::nullopt;
        }
        sizes.append(size);
    }
    return sizes;
}

QByteArray png_of(const QImage& logo, int size) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    zensomat::lanczos_resize(logo, size, size).save(&buffer, "PNG");
    return png;
}

// The icon file: a directory of 16-byte entries, then the images one after the other.
// Windows Vista and later read PNG images in it as they are; a width or height of 256 is
// written as 0.
int write_ico(const QImage& logo, const QList<int>& sizes, const QString& file_name) {
    QList<QByteArray> images;
    for (int size : sizes) {
        images.append(png_of(logo, size));
        if (images.back().isEmpty()) {
            std::fprintf(stderr, "cannot make the %d pixel image\n", size);
            return 1;
        }
    }
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file_name));
        return 1;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(images.size());
    quint32 offset = 6 + 16 * quint32(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const auto side = quint8(sizes[i] == 256 ? 0 : sizes[i]);
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
            << quint32(images[i].size()) << offset;
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images) {
        out.writeRawData(image.constData(), int(image.size()));
    }
    if (out.status() != QDataStream::Ok || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file_name));
        return 1;
    }
    return 0;
}

int write_theme_folders(const QImage& logo, const QList<int>& sizes, const QString& folder,
                        const QString& name) {
    for (int size : sizes) {
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        if (!QDir().mkpath(apps) || !zensomat::lanczos_resize(logo, size, size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool ico = argc >= 2 && QByteArray(argv[1]) == "--ico";
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: %s <logo.png> <folder> <icon name> <size>...\n"
                     "       %s --ico <logo.png> <file.ico> <size>...\n",
                     argv[0], argv[0]);
        return 2;
    }
    try {
        if (ico) {
            const auto logo = read_logo(argv[2]);
            const auto sizes = read_sizes(argc, argv, 4, 256);
            if (!logo || !sizes) {
                return logo ? 2 : 1;
            }
            return write_ico(*logo, *sizes, QString::fromLocal8Bit(argv[3]));
        }
        const auto logo = read_logo(argv[1]);
        const auto sizes = read_sizes(argc, argv, 4, 1 << 14);
        if (!logo || !sizes) {
            return logo ? 2 : 1;
        }
        return write_theme_folders(*logo, *sizes, QString::fromLocal8Bit(argv[2]),
                                   QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
