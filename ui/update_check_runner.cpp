#include "ui/update_check_runner.hpp"

#include <QWidget>

#include "ui/update_notice.hpp"

namespace zensomat {

UpdateCheckRunner::UpdateCheckRunner(QWidget* main_window, DesktopServices& desktop, Fetch fetch)
    : QObject(main_window), main_window_(main_window), desktop_(desktop) {
    log_update_check_start();
    worker_ = std::thread([this, fetch = std::move(fetch)] {
        const FetchOutcome outcome = fetch(cancel_);
        // Back to the event loop; the destructor joins this thread before the runner goes,
        // and a queued call to a destroyed runner is dropped.
        QMetaObject::invokeMethod(this, [this, outcome] { conclude(outcome); },
                                  Qt::QueuedConnection);
    });
}

UpdateCheckRunner::~UpdateCheckRunner() {
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
}

void UpdateCheckRunner::conclude(const FetchOutcome& outcome) {
    finish_update_check(outcome, [this](const UpdateData& offer) {
        auto* notice = new UpdateNotice(main_window_, desktop_, offer);
        notice->show();
    });
}

void start_update_check(QWidget* main_window, DesktopServices& desktop) {
    FetchOptions options = default_fetch_options();  // data_dir is looked up here, not on the worker
    new UpdateCheckRunner(main_window, desktop, [options](const std::atomic<bool>& cancel) mutable {
        options.cancel = &cancel;
        return fetch_update_file(options);
    });
}

}  // namespace zensomat
