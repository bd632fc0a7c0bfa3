#include "ui/start/update_check_runner.hpp"

#include <QLibrary>
#include <QWidget>

#include "common/platform.hpp"
#include "common/printed_repr.hpp"
#include "ui/start/update_notice.hpp"
#include "ui/widgets/qt_text.hpp"
#include "update/https_fetch.hpp"
#include "zensomat/build_settings.hpp"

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

FetchOutcome fetch_through_https_module(const FetchOptions& options) {
    const std::filesystem::path own = executable_folder();
    const std::filesystem::path folders[] = {
        own, (own / path_from_utf8(build_settings::INSTALLED_MODULE_DIR)).lexically_normal()};
    QLibrary module;
    for (const std::filesystem::path& folder : folders) {
        // QLibrary adds the system's prefix and suffix ("libzensomat_https.so"). The module
        // stays loaded for the rest of the run.
        module.setFileName(qs(path_to_utf8(folder / "zensomat_https")));
        if (module.load()) {
            break;
        }
    }
    const auto fetch = reinterpret_cast<FetchFunction>(module.resolve(FETCH_FUNCTION_NAME));
    if (!fetch) {
        return {std::nullopt, printed_failure("CurlError", "Das Programmteil zensomat_https kann "
                                                           "nicht geladen werden: " +
                                                               utf8(module.errorString()))};
    }
    return fetch(options);
}

void start_update_check(QWidget* main_window, DesktopServices& desktop) {
    FetchOptions options = default_fetch_options();  // data_dir is looked up here, not on the worker
    new UpdateCheckRunner(main_window, desktop, [options](const std::atomic<bool>& cancel) mutable {
        options.cancel = &cancel;
        return fetch_through_https_module(options);
    });
}

}  // namespace zensomat
