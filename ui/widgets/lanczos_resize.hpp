#pragma once

#include <QImage>

namespace zensomat {

// Lanczos resampling (a = 3) in both directions, done on premultiplied pixels so that
// transparent edges do not bleed dark fringes into the picture. Throws Error for a
// picture or a target without area.
QImage lanczos_resize(const QImage& source, int width, int height);

// The kernel's weight at distance x: 3·sin(πx)·sin(πx/3) / (πx)² within three pixels,
// 1 at 0, and 0 from three pixels on.
double lanczos_weight(double x);

}  // namespace zensomat
