#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/start/splash_window.hpp"
#include "ui/widgets/style.hpp"

namespace zensomat::test {
namespace {

struct Started {
    int calls = 0;
    long long at = -1;
    bool splash_gone = false;
};

TEST(SplashScreen, fadesInHoldsFadesOutAndThenStartsTheApp) {
    ManualTimers timers;
    QMainWindow root;
    Started started;
    show_splash(&root, [&] {
        ++started.calls;
        started.at = timers.now();
        started.splash_gone = root.findChild<SplashWindow*>() == nullptr;
    });
    auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);

    ASSERT_NE(splash->windowHandle(), nullptr);

    // Fade-in: step n at (n - 1) × 50 ms sets n × 0.05; step 20 at 950 ms sets 1.0.
    for (int step = 1; step <= 20; ++step) {
        EXPECT_EQ(timers.now(), (step - 1) * 50);
        const double expected = step < 20 ? step * 0.05 : 1.0;
        EXPECT_NEAR(splash->running_opacity(), expected, 1e-9) << "step " << step;
        // The widget keeps its opacity in 8 bits; the window system's window gets it whole.
        EXPECT_NEAR(splash->windowOpacity(), expected, 1.5 / 255) << "step " << step;
        EXPECT_NEAR(splash->windowHandle()->opacity(), expected, 1e-9) << "step " << step;
        ASSERT_TRUE(timers.run_next());
    }
    // Fade-out: held 1200 ms, then step m at 2150 + (m - 1) × 50 ms sets 1 - m × 0.05.
    for (int step = 1; step <= 19; ++step) {
        EXPECT_EQ(timers.now(), 2150 + (step - 1) * 50);
        EXPECT_NEAR(splash->running_opacity(), 1.0 - step * 0.05, 1e-9) << "step " << step;
        EXPECT_NEAR(splash->windowHandle()->opacity(), 1.0 - step * 0.05, 1e-9) << "step " << step;
        EXPECT_EQ(started.calls, 0);
        ASSERT_TRUE(timers.run_next());
    }
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(started.at, 3100);
    EXPECT_TRUE(started.splash_gone);
    EXPECT_EQ(timers.pending(), 0u);
}

TEST(SplashScreen, isCentredWithTruncatedOffsets) {
    ManualTimers timers;
    QMainWindow root;
    show_splash(&root, [] {});
    auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash->size(), QSize(340, 260));
    EXPECT_EQ(splash->x(), (screen.width() - 340) / 2);
    EXPECT_EQ(splash->y(), (screen.height() - 260) / 2);
    ASSERT_EQ(splash->texts().size(), 2u);
    EXPECT_EQ(splash->texts()[0].text, QStringLiteral("Version " ZENSOMAT_PROJECT_VERSION));
    EXPECT_EQ(splash->texts()[1].text, QStringLiteral("Zensomat wird gestartet…"));
    EXPECT_FALSE(splash->logo().isNull());
    // Screen readers hear what the window shows.
    EXPECT_EQ(splash->accessibleName(), splash->texts()[1].text);
    EXPECT_EQ(splash->accessibleDescription(), splash->texts()[0].text);
}

// Everything the window has put on the screen lies in the places it names for the logo
// and the texts, and each of them shows something.
void expect_painted_where_laid_out(SplashWindow* splash) {
    QApplication::processEvents();
    const QImage picture =
        QGuiApplication::primaryScreen()->grabWindow(splash->winId()).toImage();
    ASSERT_EQ(picture.size(), QSize(340, 260));
    const QRgb background = picture.pixel(0, 0);
    std::vector<QRect> places;
    if (!splash->logo().isNull()) {
        places.push_back(splash->logo_rect());
    }
    for (const SplashText& line : splash->texts()) {
        places.push_back(line.rect);
    }
    std::vector<bool> inked(places.size(), false);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == background) {
                continue;
            }
            const auto place = std::find_if(places.begin(), places.end(),
                                            [&](const QRect& rect) { return rect.contains(x, y); });
            ASSERT_NE(place, places.end()) << "painted outside its places at " << x << "," << y;
            inked[place - places.begin()] = true;
        }
    }
    for (std::size_t index = 0; index < places.size(); ++index) {
        EXPECT_TRUE(inked[index]) << "nothing painted in place " << index;
    }
}

TEST(SplashScreen, stacksItsTextsIn10ptFromTheTop) {
    apply_style();  // as the program does before its first window
    ManualTimers timers;
    QMainWindow root;
    show_splash(&root, [] {});
    auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->texts().size(), 2u);
    const SplashText& version = splash->texts()[0];
    const SplashText& starting = splash->texts()[1];
    // The logo with 10 px above and below it, the version 4 px above the last line.
    EXPECT_EQ(splash->logo_rect(), QRect((340 - 150) / 2, 10, 150, 150));
    EXPECT_EQ(version.rect.y(), 10 + 150 + 10);
    EXPECT_EQ(starting.rect.y(), version.rect.bottom() + 1 + 4);
    for (const SplashText& line : {version, starting}) {
        // Centred between margins of 20 px, an odd pixel to the left.
        EXPECT_EQ(line.rect.x(), 20 + (300 - line.rect.width()) / 2) << line.text.toStdString();
        EXPECT_EQ(line.font.pointSize(), 10) << line.text.toStdString();
        EXPECT_EQ(line.font.family(), QApplication::font().family());
        EXPECT_FALSE(line.font.bold());
    }
    expect_painted_where_laid_out(splash);
}

TEST(SplashScreen, withoutLogoShowsTheBrandAndWarnsOnStandardOutput) {
    zensomat::test_hooks::set_data_dir(home() / "leer");
    ManualTimers timers;
    QMainWindow root;
    ::testing::internal::CaptureStdout();
    show_splash(&root, [] {});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("[Splash Warning] Logo konnte nicht geladen werden: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->logo().isNull());
    ASSERT_EQ(splash->texts().size(), 3u);
    const SplashText& brand = splash->texts()[0];
    EXPECT_EQ(brand.text, QStringLiteral("Kreidora"));
    EXPECT_EQ(brand.font.pointSize(), 18);
    EXPECT_TRUE(brand.font.bold());
    EXPECT_EQ(brand.rect.y(), 28);
    EXPECT_EQ(splash->texts()[1].rect.y(), brand.rect.bottom() + 1 + 6);
    expect_painted_where_laid_out(splash);
}

}  // namespace
}  // namespace zensomat::test
