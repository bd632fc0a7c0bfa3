#include <QPixmap>

#include <gtest/gtest.h>

#include "ui/widgets/logo.hpp"

namespace zensomat::test {
namespace {

TEST(LogoPixmap, hasTheDevicePixelsOfItsScreen) {
    const struct {
        int size;
        qreal ratio;
        int pixels;
    } cases[] = {{150, 1.0, 150}, {100, 1.25, 125}, {150, 2.0, 300}, {100, 3.0, 300}};
    for (const auto& c : cases) {
        const QPixmap pixmap = logo_pixmap(c.size, c.ratio);
        EXPECT_EQ(pixmap.size(), QSize(c.pixels, c.pixels)) << c.ratio;
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(c.size, c.size)) << c.ratio;
    }
}

}  // namespace
}  // namespace zensomat::test
