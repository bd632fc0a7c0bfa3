#include "ui/logo.hpp"

#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/errors.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "ui/qt_text.hpp"

namespace zensomat {

namespace {

constexpr double LOBES = 3.0;

double lanczos(double x) {
    x = std::fabs(x);
    if (x < 1e-12) {
        return 1.0;
    }
    if (x >= LOBES) {
        return 0.0;
    }
    const double pi_x = std::numbers::pi * x;
    return LOBES * std::sin(pi_x) * std::sin(pi_x / LOBES) / (pi_x * pi_x);
}

// For each target pixel along one axis: the first source index and the normalised
// weights of the source pixels that contribute to it.
struct Contributions {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

Contributions contributions(int source_size, int target_size) {
    Contributions result;
    const double scale = static_cast<double>(source_size) / target_size;
    const double filter_scale = std::max(1.0, scale);  // widen the kernel when shrinking
    const double support = LOBES * filter_scale;
    for (int i = 0; i < target_size; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int last = std::min(source_size - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<double> weights;
        double total = 0.0;
        for (int s = first; s <= last; ++s) {
            const double weight = lanczos((s + 0.5 - centre) / filter_scale);
            weights.push_back(weight);
            total += weight;
        }
        if (total != 0.0) {
            for (double& weight : weights) {
                weight /= total;
            }
        }
        result.first.push_back(first);
        result.weights.push_back(std::move(weights));
    }
    return result;
}

using Pixels = std::vector<std::array<double, 4>>;

}  // namespace

std::filesystem::path LOGO_PATH() { return BASE_DIR() / "logo.png"; }

QImage load_logo() {
    const std::filesystem::path path = LOGO_PATH();
    QImageReader reader(qs(path_to_utf8(path)));
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error("Die Datei " + quoted_path(path) +
                    " kann nicht gelesen werden: " + utf8(reader.errorString()));
    }
    return image;
}

QImage load_logo(int size) { return lanczos_resize(load_logo(), size, size); }

QImage lanczos_resize(const QImage& source, int width, int height) {
    const QImage input = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int in_w = input.width();
    const int in_h = input.height();
    if (in_w == 0 || in_h == 0 || width <= 0 || height <= 0) {
        throw Error("Das Bild hat keine Fläche und kann nicht skaliert werden.");
    }

    // Horizontal pass into a width × in_h buffer, then vertical into the result.
    const Contributions across = contributions(in_w, width);
    Pixels middle(static_cast<std::size_t>(width) * in_h);
    for (int y = 0; y < in_h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(input.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            std::array<double, 4> sum{};
            const auto& weights = across.weights[static_cast<std::size_t>(x)];
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const QRgb pixel = row[across.first[static_cast<std::size_t>(x)] + static_cast<int>(k)];
                sum[0] += weights[k] * qRed(pixel);
                sum[1] += weights[k] * qGreen(pixel);
                sum[2] += weights[k] * qBlue(pixel);
                sum[3] += weights[k] * qAlpha(pixel);
            }
            middle[static_cast<std::size_t>(y) * width + x] = sum;
        }
    }

    const Contributions down = contributions(in_h, height);
    QImage output(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(output.scanLine(y));
        const auto& weights = down.weights[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            std::array<double, 4> sum{};
            for (std::size_t k = 0; k < weights.size(); ++k) {
                const auto& pixel =
                    middle[static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)] +
                                                    static_cast<int>(k)) * width + x];
                for (int c = 0; c < 4; ++c) {
                    sum[static_cast<std::size_t>(c)] += weights[k] * pixel[static_cast<std::size_t>(c)];
                }
            }
            const int alpha = std::clamp(static_cast<int>(std::lround(sum[3])), 0, 255);
            const auto channel = [&](double value) {
                return std::clamp(static_cast<int>(std::lround(value)), 0, alpha);
            };
            row[x] = qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), alpha);
        }
    }
    return output;
}

}  // namespace zensomat
