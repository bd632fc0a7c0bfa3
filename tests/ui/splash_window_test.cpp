#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/splash_window.hpp"
#include "ui/style.hpp"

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
    EXPECT_EQ(child<QLabel>(splash, "splash_version")->text(),
              QStringLiteral("Version " ZENSOMAT_PROJECT_VERSION));
    EXPECT_EQ(child<QLabel>(splash, "splash_starting")->text(),
              QStringLiteral("Zensomat wird gestartet…"));
    EXPECT_NE(splash->findChild<QLabel*>("splash_logo"), nullptr);
}

TEST(SplashScreen, stacksItsTextsIn10ptFromTheTop) {
    apply_style();  // as the program does before its first window
    ManualTimers timers;
    QMainWindow root;
    show_splash(&root, [] {});
    auto* splash = root.findChild<SplashWindow*>();
    ASSERT_NE(splash, nullptr);
    splash->layout()->activate();
    auto* logo = child<QLabel>(splash, "splash_logo");
    auto* version = child<QLabel>(splash, "splash_version");
    auto* starting = child<QLabel>(splash, "splash_starting");
    ASSERT_TRUE(logo && version && starting);
    // The logo with 10 px above and below it, the version 4 px above the last line.
    EXPECT_EQ(logo->geometry(), QRect((340 - 150) / 2, 10, 150, 150));
    EXPECT_EQ(version->y(), 10 + 150 + 10);
    EXPECT_EQ(starting->y(), version->geometry().bottom() + 1 + 4);
    for (const QLabel* label : {version, starting}) {
        EXPECT_EQ(label->font().pointSize(), 10) << label->objectName().toStdString();
        EXPECT_EQ(label->font().family(), QApplication::font().family());
    }
}

TEST(SplashScreen, afterTheFirstFrameRunsOnceWhenTheSplashHasBeenPainted) {
    ManualTimers timers;
    QMainWindow root;
    int runs = 0;
    bool painted_before = false;
    // Paint events of the splash window itself, from its very first one on.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject* target, QEvent* event) override {
            paints += event->type() == QEvent::Paint && qobject_cast<SplashWindow*>(target) ? 1 : 0;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    bool started = false;
    show_splash(&root, [&] { started = true; }, [&] {
        ++runs;
        painted_before = counter.paints > 0;
    });
    while (!started && timers.run_next()) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(painted_before);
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
    auto* brand = child<QLabel>(&root, "splash_brand");
    ASSERT_NE(brand, nullptr);
    EXPECT_EQ(brand->text(), QStringLiteral("Kreidora"));
    EXPECT_EQ(brand->font().pointSize(), 18);
    EXPECT_TRUE(brand->font().bold());
    root.findChild<SplashWindow*>()->layout()->activate();
    EXPECT_EQ(brand->y(), 28);
}

}  // namespace
}  // namespace zensomat::test
