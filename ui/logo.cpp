#include "ui/logo.hpp"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "ui/lanczos_resize.hpp"
#include "ui/on_demand_icon.hpp"
#include "ui/qt_text.hpp"

namespace zensomat {

namespace {

struct DecodedLogo {
    std::filesystem::path path;
    QImage image;
};

DecodedLogo& decoded_logo() {
    static DecodedLogo logo;
    return logo;
}

// Qt's own PNG reader, named up front: guessing the format would load every image format
// plugin (and libjpeg) to ask which one knows the file.
QImage read_png(QImageReader& reader) {
    reader.setFormat(QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

Error unreadable(const std::filesystem::path& path, const QString& reason) {
    return Error("Die Datei " + quoted_path(path) + " kann nicht gelesen werden: " +
                 utf8(reason));
}

}  // namespace

std::filesystem::path logo_path() { return data_dir() / "logo.png"; }

QImage load_logo() {
    const std::filesystem::path path = logo_path();
    DecodedLogo& cached = decoded_logo();
    if (!cached.image.isNull() && cached.path == path) {
        return cached.image;
    }
    QImageReader reader(qs(path_to_utf8(path)));
    QImage image = read_png(reader);
    if (image.isNull()) {
        throw unreadable(path, reader.errorString());
    }
    // Kept as decoded: a palette picture takes a quarter of the memory of ARGB, and the
    // resampling reads either.
    cached = {path, std::move(image)};
    return cached.image;
}

void forget_logo() { decoded_logo() = {}; }

QImage logo_image(int size, qreal device_pixel_ratio) {
    const int pixels = std::max(1, qRound(size * device_pixel_ratio));
    QImage image = lanczos_resize(load_logo(), pixels, pixels);
    image.setDevicePixelRatio(device_pixel_ratio);
    return image;
}

QPixmap logo_pixmap(int size, qreal device_pixel_ratio) {
    return QPixmap::fromImage(logo_image(size, device_pixel_ratio));
}

QIcon logo_icon() {
    // Checked through the decoded logo, so that a damaged file keeps the toolkit's icon
    // instead of giving every window an empty one.
    const QSize size = load_logo().size();
    const std::filesystem::path path = logo_path();
    QFile file(qs(path_to_utf8(path)));
    if (!file.open(QIODevice::ReadOnly)) {
        throw unreadable(path, file.errorString());
    }
    return icon_made_for_each_request(
        [png = file.readAll(), path] {
            // While the splash and the header still hold the decoded logo, the icon is
            // taken from it instead of decoding a second copy next to it.
            const DecodedLogo& cached = decoded_logo();
            if (!cached.image.isNull() && cached.path == path) {
                return cached.image;
            }
            QBuffer buffer;
            buffer.setData(png);
            QImageReader reader(&buffer);
            return read_png(reader);
        },
        size);
}

}  // namespace zensomat
