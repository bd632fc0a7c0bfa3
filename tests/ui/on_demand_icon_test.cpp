#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>

#include "ui/on_demand_icon.hpp"
#include "ui/style.hpp"

namespace zensomat::test {
namespace {

QImage picture(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            image.setPixelColor(x, y, QColor(colour.red(), x * 255 / size.width(),
                                             y * 255 / size.height(), 64 + x % 3 * 60));
        }
    }
    return image;
}

// The pictures that both icons give for each request, compared premultiplied as they are
// drawn; every mode, because the other modes are drawn from the normal picture.
void expect_same_pictures(const QIcon& tried, const QIcon& model, const QList<QSize>& sizes) {
    for (const QSize size : sizes) {
        for (const qreal ratio : {1.0, 2.0}) {
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
                const QPixmap got = tried.pixmap(size, ratio, mode);
                const QPixmap wanted = model.pixmap(size, ratio, mode);
                EXPECT_EQ(got.devicePixelRatio(), wanted.devicePixelRatio());
                EXPECT_EQ(got.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          wanted.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied))
                    << size.width() << "x" << size.height() << " at " << ratio << ", mode "
                    << mode;
            }
        }
        EXPECT_EQ(tried.actualSize(size), model.actualSize(size));
    }
}

TEST(DeferredIcon, isMadeOnlyWhenAskedAndThenAnswersAsTheMadeIcon) {
    QIcon model;
    model.addPixmap(QPixmap::fromImage(picture({16, 10}, Qt::red)));
    model.addPixmap(QPixmap::fromImage(picture({32, 20}, Qt::blue)));
    auto makes = std::make_shared<int>(0);
    const QIcon icon = deferred_icon([model, makes] {
        ++*makes;
        return model;
    });
    const QIcon copy = icon;  // what a button keeps
    EXPECT_EQ(*makes, 0);

    EXPECT_EQ(copy.availableSizes(), model.availableSizes());
    expect_same_pictures(copy, model, {{16, 10}, {32, 20}, {24, 15}, {8, 5}, {64, 40}});
    EXPECT_EQ(*makes, 1);
}

TEST(IconMadeForEachRequest, knowsItsSizeWithoutThePictureAndDropsEveryPicture) {
    const QImage image = picture({48, 40}, Qt::green);
    auto makes = std::make_shared<int>(0);
    const QIcon icon = icon_made_for_each_request(
        [image, makes] {
            ++*makes;
            return image;
        },
        image.size());
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{image.size()});
    EXPECT_EQ(*makes, 0);

    // As an icon made from the picture: its own size, smaller ones scaled down.
    const QIcon model(QPixmap::fromImage(image, Qt::NoFormatConversion));
    expect_same_pictures(icon, model, {{48, 40}, {24, 20}, {16, 16}, {100, 100}});
    const int requests = *makes;
    EXPECT_GT(requests, 0);
    (void)icon.pixmap(QSize(48, 40));
    EXPECT_EQ(*makes, requests + 1);  // made again, nothing kept
}

TEST(ProgramStyle, drawsTheOverflowArrowsAsFusionDoes) {
    apply_style();
    const QStyle* applied = QApplication::style();
    apply_style();
    EXPECT_EQ(QApplication::style(), applied);  // applying it again changes nothing
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const auto arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon model = fusion->standardIcon(arrow, &option);
            ASSERT_FALSE(model.availableSizes().isEmpty());
            const QIcon icon = QApplication::style()->standardIcon(arrow, &option);
            EXPECT_EQ(icon.availableSizes(), model.availableSizes());
            expect_same_pictures(icon, model, model.availableSizes());
        }
    }
}

}  // namespace
}  // namespace zensomat::test
