#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <future>
#include <vector>

namespace zensomat {

// One line of text on the splash window, in window coordinates.
struct SplashText {
    QString text;
    QFont font;
    QRect rect;
};

// The undecorated start window: fades in over 20 steps of 50 ms, stays opaque for
// 1200 ms, fades out over 20 steps, destroys itself and then calls start_app.
//
// It draws its logo and texts itself, as QSplashScreen does, instead of holding labels:
// a child widget would make the toolkit set up its fonts and accessibility before the
// window could go on screen, and the whole fade, with the main window after it, would
// start that much later.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    SplashWindow(QWidget* root, std::function<void()> start_app);

    double running_opacity() const { return alpha_; }
    // Null when the logo could not be read; the brand is then the first of the texts.
    const QPixmap& logo() const { return logo_; }
    QRect logo_rect() const { return logo_rect_; }
    const std::vector<SplashText>& texts() const { return texts_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Once, at the first picture or right after the window went on screen.
    void lay_out_content();
    void fade_in();
    void fade_out();
    // Each step must reach the screen when it is set, not with the next input event.
    void show_opacity(double opacity);

    std::function<void()> start_app_;
    double alpha_ = 0.0;
    std::future<QImage> logo_image_;
    QPixmap logo_;
    QRect logo_rect_;
    std::vector<SplashText> texts_;
};

void show_splash(QWidget* root, std::function<void()> start_app);

}  // namespace zensomat
