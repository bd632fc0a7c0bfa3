#pragma once

#include <QImage>

namespace zensomat {

// Lanczos resampling (a = 3) in both directions, done on premultiplied pixels so that
// transparent edges do not bleed dark fringes into the picture. Throws Error for a
// picture or a target without area.
QImage lanczos_resize(const QImage& source, int width, int height);

}  // namespace zensomat
