#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "update/update_check.hpp"

class QWidget;

namespace zensomat {

class DesktopServices;

// Runs one update check: its first and last step on the event loop, the request on a
// worker thread so the window keeps responding. Owned by the main window; closing the
// program cancels a request that is still under way.
class UpdateCheckRunner : public QObject {
    Q_OBJECT

public:
    using Fetch = std::function<FetchOutcome(const std::atomic<bool>& cancel)>;

    UpdateCheckRunner(QWidget* main_window, DesktopServices& desktop, Fetch fetch);
    ~UpdateCheckRunner() override;

private:
    void conclude(const FetchOutcome& outcome);

    QWidget* main_window_;
    DesktopServices& desktop_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

// fetch_update_file through the module zensomat_https, which is loaded at the first call
// from beside the program or from the installed module folder. A module that cannot be
// loaded is a failed fetch, described for the log.
FetchOutcome fetch_through_https_module(const FetchOptions& options);

// The update check for the running program: fetches update_url() and shows the notice over
// the main window when another version is offered.
void start_update_check(QWidget* main_window, DesktopServices& desktop);

}  // namespace zensomat
