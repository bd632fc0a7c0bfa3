#pragma once

#include <QImage>

#include <filesystem>

namespace zensomat {

// logo.png in BASE_DIR; optional, every use has its own fallback.
std::filesystem::path LOGO_PATH();

// The logo at its own size; throws Error with a readable description when it is
// missing or cannot be decoded.
QImage load_logo();
// The logo resized to size × size with Lanczos resampling; throws like load_logo.
QImage load_logo(int size);

// Lanczos resampling (a = 3) in both directions, done on premultiplied pixels so that
// transparent edges do not bleed dark fringes into the picture.
QImage lanczos_resize(const QImage& source, int width, int height);

}  // namespace zensomat
