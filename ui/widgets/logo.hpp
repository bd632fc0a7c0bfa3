#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <filesystem>

namespace zensomat {

// logo.png in data_dir; optional, every use has its own fallback.
std::filesystem::path logo_path();

// The logo at its own size. The window icon, the splash and the header all start from
// it, so it is decoded once and kept; a call for another path (a test moving data_dir)
// decodes afresh. Throws Error with a readable description on every call while the file
// is missing or cannot be decoded.
QImage load_logo();

// The logo as a size × size picture for a screen with the given device pixel ratio:
// resampled to size × ratio device pixels and tagged with the ratio, so that it stays
// sharp on scaled screens. Throws like load_logo.
QImage logo_image(int size, qreal device_pixel_ratio);
// The same from a logo already decoded; it may run on a helper thread. Decoding stays
// on Qt's threads: with MinGW, a std::thread that has read an image crashes as it ends,
// because its thread storage is freed before what Qt's image reading left there.
QImage resampled_logo(const QImage& logo, int size, qreal device_pixel_ratio);
QPixmap logo_pixmap(int size, qreal device_pixel_ratio);

// The window icon: the logo at its own size. Throws like load_logo.
QIcon logo_icon();

}  // namespace zensomat
