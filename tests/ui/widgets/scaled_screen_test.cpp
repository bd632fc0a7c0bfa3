// The logos on a screen at 200 %: a program of its own, because the scale is fixed
// when the application object is made.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <gtest/gtest.h>

#include "storage/settings.hpp"
#include "tests/support/fake_desktop_services.hpp"
#include "tests/support/manual_timers.hpp"
#include "tests/support/temp_home.hpp"
#include "ui/modes/main_view.hpp"
#include "ui/start/splash_window.hpp"

namespace zensomat::test {
namespace {

void expect_sharp_logo(const QWidget* window, const char* name, int size) {
    const auto* logo = window->findChild<QLabel*>(QString::fromUtf8(name));
    ASSERT_NE(logo, nullptr) << name;
    const QPixmap pixmap = logo->pixmap();
    EXPECT_EQ(pixmap.devicePixelRatio(), 2.0) << name;
    EXPECT_EQ(pixmap.size(), QSize(2 * size, 2 * size)) << name;
    EXPECT_EQ(logo->sizeHint(), QSize(size, size)) << name;
}

TEST(ScaledScreen, splashLogoHasTwiceThePixels) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    ManualTimers timers;
    QMainWindow root;
    show_splash(&root, [] {});
    const auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->logo().devicePixelRatio(), 2.0);
    EXPECT_EQ(splash->logo().size(), QSize(300, 300));
    EXPECT_EQ(splash->logo_rect().size(), QSize(150, 150));
}

TEST(ScaledScreen, headerLogoHasTwiceThePixels) {
    Settings settings;
    FakeDesktopServices desktop;
    QMainWindow root;
    new MainView(&root, settings, desktop);
    expect_sharp_logo(&root, "header_logo", 100);
}

}  // namespace
}  // namespace zensomat::test

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zensomat::test::install_fresh_home_per_test();
    return RUN_ALL_TESTS();
}
