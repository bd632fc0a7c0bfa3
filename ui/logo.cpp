#include "ui/logo.hpp"

#include <QImageReader>

#include <algorithm>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "ui/lanczos_resize.hpp"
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

}  // namespace

std::filesystem::path logo_path() { return data_dir() / "logo.png"; }

QImage load_logo() {
    const std::filesystem::path path = logo_path();
    DecodedLogo& cached = decoded_logo();
    if (!cached.image.isNull() && cached.path == path) {
        return cached.image;
    }
    // Qt's own PNG reader, named up front: guessing the format would load every image
    // format plugin (and libjpeg) to ask which one knows the file.
    QImageReader reader(qs(path_to_utf8(path)), QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error("Die Datei " + quoted_path(path) +
                    " kann nicht gelesen werden: " + utf8(reader.errorString()));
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

}  // namespace zensomat
