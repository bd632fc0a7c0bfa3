#pragma once

#include <QWidget>

#include <functional>

namespace zensomat {

// The undecorated start window: fades in over 20 steps of 50 ms, stays opaque for
// 1200 ms, fades out over 20 steps, destroys itself and then calls start_app.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    SplashWindow(QWidget* root, std::function<void()> start_app,
                 std::function<void()> after_first_frame = {});

    double running_opacity() const { return alpha_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fade_in();
    void fade_out();
    // Each step must reach the screen when it is set, not with the next input event.
    void show_opacity(double opacity);

    std::function<void()> start_app_;
    std::function<void()> after_first_frame_;
    double alpha_ = 0.0;
};

// `after_first_frame`, when given, runs once right after the splash window's first
// picture has gone to the screen (at the latest before start_app): work that the
// teacher does not see can wait until the splash is there.
void show_splash(QWidget* root, std::function<void()> start_app,
                   std::function<void()> after_first_frame = {});

}  // namespace zensomat
