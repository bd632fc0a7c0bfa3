#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "common/errors.hpp"
#include "ui/widgets/lanczos_resize.hpp"

namespace zensomat::test {
namespace {

// Straight ARGB of a pixel, whatever the picture's format.
QColor colour_at(const QImage& image, int x, int y) { return image.pixelColor(x, y).toRgb(); }

struct FlatCase {
    const char* name;
    QImage::Format format;
};

class LanczosFlatColour : public ::testing::TestWithParam<FlatCase> {};

TEST_P(LanczosFlatColour, staysTheSameColourInEveryPixel) {
    const QColor colour(200, 120, 40, 128);
    QImage source(64, 48, GetParam().format);
    if (source.format() == QImage::Format_Indexed8) {
        source.setColorTable({colour.rgba()});
        source.fill(0);
    } else {
        source.fill(colour);
    }
    const QColor expected = colour_at(source, 0, 0);  // RGB32 drops the alpha
    for (const QSize size : {QSize(20, 30), QSize(150, 100), QSize(1, 1)}) {
        const QImage result = lanczos_resize(source, size.width(), size.height());
        ASSERT_EQ(result.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const QColor got = colour_at(result, x, y);
                // Premultiplied pixels at half alpha lose one bit on the way back.
                EXPECT_NEAR(got.red(), expected.red(), 2) << x << "," << y;
                EXPECT_NEAR(got.green(), expected.green(), 2) << x << "," << y;
                EXPECT_NEAR(got.blue(), expected.blue(), 2) << x << "," << y;
                EXPECT_EQ(got.alpha(), expected.alpha()) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LanczosFlatColour,
    ::testing::Values(FlatCase{"straight", QImage::Format_ARGB32},
                      FlatCase{"premultiplied", QImage::Format_ARGB32_Premultiplied},
                      FlatCase{"palette", QImage::Format_Indexed8},
                      FlatCase{"opaque", QImage::Format_RGB32}),
    [](const ::testing::TestParamInfo<FlatCase>& flat_case) { return std::string(flat_case.param.name); });

TEST(LanczosResize, transparentNeighboursLeaveNoDarkFringe) {
    // Opaque red beside transparent black: mixing straight colours would darken the edge.
    QImage source(40, 40, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 17; ++x) {
            source.setPixel(x, y, qRgba(255, 0, 0, 255));
        }
    }
    const QImage result = lanczos_resize(source, 13, 13);
    int edge_pixels = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const QColor got = colour_at(result, x, y);
            if (got.alpha() == 0) {
                continue;
            }
            edge_pixels += got.alpha() < 255 ? 1 : 0;
            EXPECT_EQ(got.red(), 255) << x << "," << y;
            EXPECT_EQ(got.green(), 0) << x << "," << y;
            EXPECT_EQ(got.blue(), 0) << x << "," << y;
        }
    }
    EXPECT_GT(edge_pixels, 0);
}

TEST(LanczosResize, weighsAsTheTextbookKernel) {
    for (double x = -3.5; x <= 3.5; x += 1.0 / 64.0) {
        const double pi_x = std::numbers::pi * x;
        const double textbook = x == 0.0          ? 1.0
                                : std::fabs(x) >= 3 ? 0.0
                                                    : 3 * std::sin(pi_x) * std::sin(pi_x / 3) / (pi_x * pi_x);
        EXPECT_NEAR(lanczos_weight(x), textbook, 1e-14) << x;
    }
}

TEST(LanczosResize, refusesAnEmptyPicture) {
    EXPECT_THROW(lanczos_resize(QImage(), 10, 10), Error);
    EXPECT_THROW(lanczos_resize(QImage(4, 4, QImage::Format_ARGB32), 0, 10), Error);
}

}  // namespace
}  // namespace zensomat::test
