#include "ui/widgets/logo.hpp"

#include <QImageReader>

#include <algorithm>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "ui/widgets/lanczos_resize.hpp"
#include "ui/widgets/qt_text.hpp"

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
    // Named, so that Qt need not ask every image plugin whether it knows the file.
    QImageReader reader(qs(path_to_utf8(path)), QByteArrayLiteral("png"));
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error("Die Datei " + quoted_path(path) + " kann nicht gelesen werden: " +
                    utf8(reader.errorString()));
    }
    cached = {path, std::move(image)};
    return cached.image;
}

QImage logo_image(int size, qreal device_pixel_ratio) {
    return resampled_logo(load_logo(), size, device_pixel_ratio);
}

QImage resampled_logo(const QImage& logo, int size, qreal device_pixel_ratio) {
    const int pixels = std::max(1, qRound(size * device_pixel_ratio));
    QImage image = lanczos_resize(logo, pixels, pixels);
    image.setDevicePixelRatio(device_pixel_ratio);
    return image;
}

QPixmap logo_pixmap(int size, qreal device_pixel_ratio) {
    return QPixmap::fromImage(logo_image(size, device_pixel_ratio));
}

QIcon logo_icon() { return QIcon(QPixmap::fromImage(load_logo())); }

}  // namespace zensomat
