#include "ui/splash_window.hpp"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>
#include <future>
#include <utility>

#include "common/errors.hpp"
#include "ui/logo.hpp"
#include "ui/one_shot_timer.hpp"
#include "ui/qt_text.hpp"
#include "ui/style.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

namespace {

constexpr int WIDTH = 340;
constexpr int HEIGHT = 260;
constexpr int STEP_MS = 50;
constexpr int HOLD_MS = 1200;
constexpr double STEP = 0.05;

void add_logo_or_brand(QWidget* parent, QVBoxLayout* layout, std::future<QImage>& logo) {
    auto* label = new QLabel(parent);
    try {
        label->setPixmap(QPixmap::fromImage(logo.get()));
        label->setObjectName(QStringLiteral("splash_logo"));
        layout->addSpacing(10);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addSpacing(10);
    } catch (const std::exception& error) {
        std::printf("[Splash Warning] Logo konnte nicht geladen werden: %s\n", error.what());
        std::fflush(stdout);
        label->setText(QStringLiteral("Kreidora"));
        label->setObjectName(QStringLiteral("splash_brand"));
        set_label_font(label, 18, true);
        layout->addSpacing(28);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addSpacing(6);
    }
}

}  // namespace

SplashWindow::SplashWindow(QWidget* root, std::function<void()> start_app,
                           std::function<void()> after_first_frame)
    : QWidget(root, Qt::Window | Qt::FramelessWindowHint),
      start_app_(std::move(start_app)),
      after_first_frame_(std::move(after_first_frame)) {
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(qs(std::string(APP_NAME)));
    // Filled from the program's palette, in the colour of the labels on it; a style sheet
    // of its own would cost the first picture a style of its own.
    setAutoFillBackground(true);

    // The two longest steps of the start run side by side: a helper thread reads and
    // resamples the logo while the texts are measured here.
    std::future<QImage> logo = std::async(std::launch::async, [ratio = devicePixelRatio()] {
        return logo_image(150, ratio);
    });
    auto* version = new QLabel(QStringLiteral("Version ") + qs(VERSION), this);
    version->setObjectName(QStringLiteral("splash_version"));
    auto* starting = new QLabel(QStringLiteral("Zensomat wird gestartet…"), this);
    starting->setObjectName(QStringLiteral("splash_starting"));
    // Measuring a text sets up the fonts, the longest step on this thread.
    version->sizeHint();
    starting->sizeHint();

    // Stacked from the top; the free space stays below the texts.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(0);
    add_logo_or_brand(this, layout, logo);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    layout->addWidget(starting, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    layout->addStretch(1);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division truncates toward zero, also for screens narrower than the window.
    setGeometry((screen.width() - WIDTH) / 2, (screen.height() - HEIGHT) / 2, WIDTH, HEIGHT);
    setFixedSize(WIDTH, HEIGHT);

    setWindowOpacity(0.0);
    show();
    fade_in();
}

void SplashWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (after_first_frame_) {
        // The picture goes to the screen once this paint returns; the queued call runs
        // on the next turn of the event loop, after that.
        QMetaObject::invokeMethod(this, std::exchange(after_first_frame_, {}), Qt::QueuedConnection);
    }
}

void SplashWindow::show_opacity(double opacity) {
    setWindowOpacity(opacity);
    // Qt hands the opacity to the window system when it next flushes its connection,
    // which an idle event loop does with the next input event; sync sends it now.
    QGuiApplication::sync();
}

void SplashWindow::fade_in() {
    alpha_ += STEP;
    if (alpha_ >= 1.0) {
        alpha_ = 1.0;  // the fade-out counts down from exactly 1
        show_opacity(1.0);
        schedule_once(HOLD_MS, this, [this] { fade_out(); });
        return;
    }
    show_opacity(alpha_);
    schedule_once(STEP_MS, this, [this] { fade_in(); });
}

void SplashWindow::fade_out() {
    alpha_ -= STEP;
    if (alpha_ <= 0.0) {
        auto start_app = std::move(start_app_);
        auto after_first_frame = std::move(after_first_frame_);
        delete this;  // gone before the main window appears
        if (after_first_frame) {
            after_first_frame();  // never painted: the work must not be lost
        }
        start_app();
        return;
    }
    show_opacity(alpha_);
    schedule_once(STEP_MS, this, [this] { fade_out(); });
}

void show_splash(QWidget* root, std::function<void()> start_app,
                   std::function<void()> after_first_frame) {
    new SplashWindow(root, std::move(start_app), std::move(after_first_frame));
}

}  // namespace zensomat
