#include "ui/start/splash_window.hpp"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <future>
#include <utility>

#include "common/errors.hpp"
#include "ui/widgets/logo.hpp"
#include "ui/widgets/one_shot_timer.hpp"
#include "ui/widgets/qt_text.hpp"
#include "ui/widgets/style.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

namespace {

constexpr int WIDTH = 340;
constexpr int HEIGHT = 260;
constexpr int SIDE_MARGIN = 20;
constexpr int STEP_MS = 50;
constexpr int HOLD_MS = 1200;
constexpr double STEP = 0.05;

QString version_text() { return QStringLiteral("Version ") + qs(VERSION); }
QString starting_text() { return QStringLiteral("Zensomat wird gestartet…"); }

QSize text_size(const QFont& font, const QString& text) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}

QPixmap logo_or_warning(std::future<QImage>& logo) {
    try {
        return QPixmap::fromImage(logo.get());
    } catch (const std::exception& error) {
        std::printf("[Splash Warning] Logo konnte nicht geladen werden: %s\n", error.what());
        std::fflush(stdout);
        return {};
    }
}

}  // namespace

SplashWindow::SplashWindow(QWidget* root, std::function<void()> start_app)
    : QWidget(root, Qt::Window | Qt::FramelessWindowHint), start_app_(std::move(start_app)) {
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(qs(std::string(APP_NAME)));
    // Filled from the program's palette, in the colour of the texts on it; a style sheet
    // of its own would cost the first picture a style of its own.
    setAutoFillBackground(true);

    // A helper thread resamples the logo while the window goes on screen; the decoding
    // stays here (see resampled_logo). A logo that cannot be read reaches the painting
    // as the failure it is.
    try {
        logo_image_ = std::async(std::launch::async,
                                 [logo = load_logo(), ratio = devicePixelRatio()] {
                                     return resampled_logo(logo, 150, ratio);
                                 });
    } catch (const Error&) {
        std::promise<QImage> unreadable;
        unreadable.set_exception(std::current_exception());
        logo_image_ = unreadable.get_future();
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer division truncates toward zero, also for screens narrower than the window.
    setGeometry((screen.width() - WIDTH) / 2, (screen.height() - HEIGHT) / 2, WIDTH, HEIGHT);
    setFixedSize(WIDTH, HEIGHT);

    setWindowOpacity(0.0);
    show();
    // Sends the window to the screen, and may already paint its first picture, which
    // lays out the content.
    fade_in();
    lay_out_content();
    // What labels would have told a screen reader.
    setAccessibleName(starting_text());
    setAccessibleDescription(version_text());
}

void SplashWindow::lay_out_content() {
    if (!logo_image_.valid()) {
        return;  // done: the logo has been taken
    }
    const QString version = version_text();
    const QString starting = starting_text();
    // The first text measured sets up the fonts, while the helper may still be busy
    // with the logo.
    const QSize version_size = text_size(font(), version);
    const QSize starting_size = text_size(font(), starting);
    QPixmap logo = logo_or_warning(logo_image_);

    // Stacked from the top and centred between the side margins, an odd pixel to the
    // left; the free space stays below the texts.
    constexpr int space = WIDTH - 2 * SIDE_MARGIN;
    int top = 0;
    const auto place = [&](QSize size) {
        size.setWidth(std::min(size.width(), space));
        const QRect rect(QPoint(SIDE_MARGIN + (space - size.width()) / 2, top), size);
        top += size.height();
        return rect;
    };
    if (!logo.isNull()) {
        top += 10;
        logo_rect_ = place(logo.deviceIndependentSize().toSize());
        top += 10;
        logo_ = std::move(logo);
    } else {
        const QFont brand = label_font(18, true);
        const QString text = QStringLiteral("Kreidora");
        top += 28;
        texts_.push_back({text, brand, place(text_size(brand, text))});
        top += 6;
    }
    texts_.push_back({version, font(), place(version_size)});
    top += 4;
    texts_.push_back({starting, font(), place(starting_size)});
}

void SplashWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    lay_out_content();
    {
        QPainter painter(this);
        if (!logo_.isNull()) {
            painter.drawPixmap(logo_rect_.topLeft(), logo_);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        for (const SplashText& line : texts_) {
            painter.setFont(line.font);
            painter.drawText(line.rect, Qt::AlignLeft | Qt::AlignVCenter, line.text);
        }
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
        delete this;  // gone before the main window appears
        start_app();
        return;
    }
    show_opacity(alpha_);
    schedule_once(STEP_MS, this, [this] { fade_out(); });
}

void show_splash(QWidget* root, std::function<void()> start_app) {
    new SplashWindow(root, std::move(start_app));
}

}  // namespace zensomat
