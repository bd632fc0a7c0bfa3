#pragma once

#include <QDialog>
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

#include "update/update_check.hpp"

namespace zensomat {

class DesktopServices;

// "🆕 Update verfügbar": the offered version, its note and three buttons.
class UpdateNotice : public QDialog {
    Q_OBJECT

public:
    UpdateNotice(QWidget* main_window, DesktopServices& desktop, const UpdateData& offer);

    // Closes the notice and, for an http or https address only, opens it in the browser:
    // the address comes from the network and must not start a local handler.
    void open_download();

private:
    DesktopServices& desktop_;
    std::string url_;
};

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

// run_update_check for the running program: fetches update_url() and shows the notice over
// the main window when another version is offered.
void start_update_check(QWidget* main_window, DesktopServices& desktop);

}  // namespace zensomat
