#include "ui/widgets/lanczos_resize.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/errors.hpp"

namespace zensomat {

namespace {

constexpr double LOBES = 3.0;

// The weights of one axis. Every target pixel reads the same number of source pixels
// (`taps`) from its own first index, so the inner loops run a fixed length; a window
// that would run past the edge starts earlier instead, which only adds pixels outside
// the kernel, whose weight is zero.
struct Filter {
    int taps = 0;
    std::vector<int> first;
    std::vector<float> weights;  // target size × taps

    const float* weights_of(int target) const {
        return weights.data() + static_cast<std::size_t>(target) * static_cast<std::size_t>(taps);
    }
};

Filter make_filter(int source_size, int target_size) {
    const double scale = static_cast<double>(source_size) / target_size;
    const double filter_scale = std::max(1.0, scale);  // widen the kernel when shrinking
    const double support = LOBES * filter_scale;
    Filter filter;
    // Rounded up to a multiple of four for the four sums of weighted_sum.
    const int needed = static_cast<int>(std::ceil(2.0 * support)) + 2;
    filter.taps = std::min(source_size, (needed + 3) / 4 * 4);
    filter.first.resize(static_cast<std::size_t>(target_size));
    filter.weights.resize(static_cast<std::size_t>(target_size) * static_cast<std::size_t>(filter.taps));
    for (int i = 0; i < target_size; ++i) {
        const double centre = (i + 0.5) * scale;
        const int first = std::min(std::max(0, static_cast<int>(std::floor(centre - support))),
                                   source_size - filter.taps);
        std::vector<double> weights(static_cast<std::size_t>(filter.taps));
        double total = 0.0;
        for (int k = 0; k < filter.taps; ++k) {
            weights[static_cast<std::size_t>(k)] =
                lanczos_weight((first + k + 0.5 - centre) / filter_scale);
            total += weights[static_cast<std::size_t>(k)];
        }
        float* out = filter.weights.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(filter.taps);
        for (int k = 0; k < filter.taps; ++k) {
            out[k] = static_cast<float>(total != 0.0 ? weights[static_cast<std::size_t>(k)] / total
                                                     : weights[static_cast<std::size_t>(k)]);
        }
        filter.first[static_cast<std::size_t>(i)] = first;
    }
    return filter;
}

// Premultiplied red, green, blue and alpha. Where the compiler has vector types the
// four channels sit in one register, and a weighted add is one multiply and one add.
#if defined(__GNUC__) || defined(__clang__)
using Pixel = float __attribute__((vector_size(16)));
Pixel make_pixel(float red, float green, float blue, float alpha) { return Pixel{red, green, blue, alpha}; }
#else
struct Pixel {
    std::array<float, 4> channel{};

    float operator[](std::size_t c) const { return channel[c]; }
    Pixel& operator+=(const Pixel& other) {
        for (std::size_t c = 0; c < 4; ++c) {
            channel[c] += other.channel[c];
        }
        return *this;
    }
    friend Pixel operator*(float weight, Pixel pixel) {
        for (float& value : pixel.channel) {
            value *= weight;
        }
        return pixel;
    }
};
Pixel make_pixel(float red, float green, float blue, float alpha) { return Pixel{{red, green, blue, alpha}}; }
#endif

// One weighted sum over `count` neighbouring pixels. Four partial sums let the additions
// overlap instead of each waiting for the one before.
Pixel weighted_sum(const float* weights, const Pixel* pixels, int count) {
    Pixel sum0{};
    Pixel sum1{};
    Pixel sum2{};
    Pixel sum3{};
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        sum0 += weights[k] * pixels[k];
        sum1 += weights[k + 1] * pixels[k + 1];
        sum2 += weights[k + 2] * pixels[k + 2];
        sum3 += weights[k + 3] * pixels[k + 3];
    }
    for (; k < count; ++k) {
        sum0 += weights[k] * pixels[k];
    }
    sum0 += sum1;
    sum2 += sum3;
    sum0 += sum2;
    return sum0;
}

Pixel premultiplied(QRgb pixel, bool already) {
    const auto alpha = static_cast<float>(qAlpha(pixel));
    const float factor = already ? 1.0f : alpha / 255.0f;
    return make_pixel(static_cast<float>(qRed(pixel)) * factor, static_cast<float>(qGreen(pixel)) * factor,
                      static_cast<float>(qBlue(pixel)) * factor, alpha);
}

// Reads the rows of a picture as premultiplied pixels. Palette pictures (as logo.png
// is) and straight or premultiplied ARGB are read as they are; anything else is
// converted once.
class RowReader {
public:
    explicit RowReader(const QImage& source) {
        switch (source.format()) {
        case QImage::Format_Indexed8:
            image_ = source;
            for (const QRgb colour : source.colorTable()) {
                palette_.push_back(premultiplied(colour, false));
            }
            palette_.resize(256);  // an index past the table reads as transparent
            break;
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            image_ = source;
            break;
        default:
            image_ = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
    }

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    void read(int y, Pixel* out) const {
        const uchar* line = image_.constScanLine(y);
        const int width = image_.width();
        if (!palette_.empty()) {
            for (int x = 0; x < width; ++x) {
                out[x] = palette_[line[x]];
            }
            return;
        }
        const bool already = image_.format() == QImage::Format_ARGB32_Premultiplied;
        const auto* row = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width; ++x) {
            out[x] = premultiplied(row[x], already);
        }
    }

private:
    QImage image_;
    std::vector<Pixel> palette_;
};

}  // namespace

double lanczos_weight(double x) {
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

QImage lanczos_resize(const QImage& source, int width, int height) {
    const RowReader input(source);
    const int in_w = input.width();
    const int in_h = input.height();
    if (in_w == 0 || in_h == 0 || width <= 0 || height <= 0) {
        throw Error("Das Bild hat keine Fläche und kann nicht skaliert werden.");
    }
    const Filter across = make_filter(in_w, width);
    const Filter down = make_filter(in_h, height);

    // Source rows are filtered across as the vertical pass first needs them and kept in a
    // ring of as many rows as one vertical window spans: the windows only move down, so
    // each row is filtered once, and no buffer of the whole half-done picture is needed.
    const auto width_u = static_cast<std::size_t>(width);
    std::vector<Pixel> source_row(static_cast<std::size_t>(in_w));
    std::vector<Pixel> ring(static_cast<std::size_t>(down.taps) * width_u);
    const auto ring_row = [&](int y) {
        return ring.data() + static_cast<std::size_t>(y % down.taps) * width_u;
    };
    int next_row = 0;
    const auto filter_across = [&](int y) {
        input.read(y, source_row.data());
        Pixel* out = ring_row(y);
        for (int x = 0; x < width; ++x) {
            out[x] = weighted_sum(across.weights_of(x),
                                  source_row.data() + across.first[static_cast<std::size_t>(x)],
                                  across.taps);
        }
    };

    QImage output(width, height, QImage::Format_ARGB32_Premultiplied);
    std::vector<Pixel> sums(width_u);
    for (int y = 0; y < height; ++y) {
        const int first = down.first[static_cast<std::size_t>(y)];
        while (next_row < first + down.taps) {
            filter_across(next_row++);
        }
        // Row by row, so that the sums of neighbouring pixels are independent.
        std::fill(sums.begin(), sums.end(), Pixel{});
        const float* weights = down.weights_of(y);
        for (int k = 0; k < down.taps; ++k) {
            const Pixel* row = ring_row(first + k);
            for (std::size_t x = 0; x < width_u; ++x) {
                sums[x] += weights[k] * row[x];
            }
        }
        auto* out = reinterpret_cast<QRgb*>(output.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Pixel& sum = sums[static_cast<std::size_t>(x)];
            const int alpha = std::clamp(static_cast<int>(std::lround(sum[3])), 0, 255);
            const auto channel = [&](float value) {
                return std::clamp(static_cast<int>(std::lround(value)), 0, alpha);
            };
            out[x] = qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]), alpha);
        }
    }
    return output;
}

}  // namespace zensomat
