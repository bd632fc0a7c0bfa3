#pragma once

#include <future>
#include <thread>

namespace zensomat {

// Reads the desktop's font setup on a helper thread while the main thread starts the
// toolkit, so that the first text the program measures waits less for it: the font
// configuration first, then, once the application exists, the toolkit's list of fonts.
// The main thread only ever waits where it would otherwise have done the same work.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Call once the QApplication exists.
    void continue_with_application();
    // Waits until the helper is done; call before the QApplication goes. Idempotent.
    void finish();

private:
    std::promise<void> application_;
    bool released_ = false;
    std::thread helper_;
};

}  // namespace zensomat
