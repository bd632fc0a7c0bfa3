#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <future>
#include <thread>

#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"
#include "tests/support/temp_home.hpp"
#include "tests/ui/widget_test_helpers.hpp"
#include "ui/start/update_check_runner.hpp"
#include "ui/start/update_notice.hpp"
#include "update/update_log.hpp"

namespace zensomat::test {
namespace {

std::vector<std::string> log_lines() {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : read_file(update_log::file())) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    return lines;
}

// Runs the event loop until `done` holds, waking for events only: the worker's result
// arrives as one. Gives up after five seconds, for which a timer wakes the loop now and then.
bool wait_for(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    QTimer wake_up;
    wake_up.start(100);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

class UpdateCheckRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        create_config_dir();
        set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
    }

    QWidget main_window;
    FakeDesktopServices desktop;
};

TEST_F(UpdateCheckRunnerTest, checkLogsInOrderAndShowsTheNoticeOverTheMainWindow) {
    new UpdateCheckRunner(&main_window, desktop, [](const std::atomic<bool>&) {
        return FetchOutcome{"version=1.7.0\nnotes=Neu\nurl=https://example.org/", ""};
    });
    ASSERT_TRUE(wait_for([&] { return log_lines().size() == 3; }));
    EXPECT_EQ(log_lines(),
              (std::vector<std::string>{
                  "[2025-03-07 14:05:03] pruefe_update() gestartet, "
                  "VERSION='" ZENSOMAT_PROJECT_VERSION "'",
                  "[2025-03-07 14:05:03] Update-Daten: neue_version='1.7.0', "
                  "VERSION='" ZENSOMAT_PROJECT_VERSION "'",
                  "[2025-03-07 14:05:03] Update-Dialog wurde angezeigt."}));
    auto* notice = main_window.findChild<UpdateNotice*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
}

TEST_F(UpdateCheckRunnerTest, windowKeepsRespondingWhileTheRequestIsUnderWay) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    new UpdateCheckRunner(&main_window, desktop, [released](const std::atomic<bool>&) {
        released.wait();
        return FetchOutcome{std::nullopt, "HttpError('HTTP-Status 404')"};
    });
    bool timer_fired = false;
    QTimer::singleShot(0, [&] { timer_fired = true; });
    EXPECT_TRUE(wait_for([&] { return timer_fired; }));  // the loop ran meanwhile
    EXPECT_EQ(log_lines().size(), 1u);
    release.set_value();
    ASSERT_TRUE(wait_for([&] { return log_lines().size() == 2; }));
    EXPECT_EQ(log_lines()[1],
              "[2025-03-07 14:05:03] Fehler bei pruefe_update(): HttpError('HTTP-Status 404')");
    EXPECT_EQ(main_window.findChild<UpdateNotice*>(), nullptr);
}

TEST_F(UpdateCheckRunnerTest, closingTheProgramCancelsARequestUnderWay) {
    std::atomic<bool> saw_cancel{false};
    auto* runner = new UpdateCheckRunner(&main_window, desktop, [&](const std::atomic<bool>& cancel) {
        while (!cancel) {
            std::this_thread::yield();
        }
        saw_cancel = true;
        return FetchOutcome{std::nullopt, "Cancelled('')"};
    });
    delete runner;  // returns only once the worker has stopped
    EXPECT_TRUE(saw_cancel);
    QApplication::processEvents();
    EXPECT_EQ(log_lines().size(), 1u);  // nothing is concluded for a closed program
}

// The request runs in the module beside the program: a refused connection is curl's own
// failure, not a module that could not be loaded.
TEST(HttpsModule, requestRunsThroughTheModule) {
    FetchOptions options;
    options.url = "https://127.0.0.1:1/files/downloads/update.txt";
    options.timeout_seconds = 2;
    const FetchOutcome outcome = fetch_through_https_module(options);
    EXPECT_FALSE(outcome.body);
    EXPECT_TRUE(outcome.failure.starts_with("CurlError(\"7 ")) << outcome.failure;
}

}  // namespace
}  // namespace zensomat::test
