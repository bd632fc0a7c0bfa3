#pragma once

#include <QWidget>

#include <functional>

namespace zensomat {

// The undecorated start window: fades in over 20 steps of 50 ms, stays opaque for
// 1200 ms, fades out over 20 steps, destroys itself and then calls start_app.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    SplashWindow(QWidget* root, std::function<void()> start_app);

    double running_opacity() const { return alpha_; }

private:
    void fade_in();
    void fade_out();
    // Each step must reach the screen when it is set, not with the next input event.
    void show_opacity(double opacity);

    std::function<void()> start_app_;
    double alpha_ = 0.0;
};

void splash_screen(QWidget* root, std::function<void()> start_app);

}  // namespace zensomat
