#include "update/update_check.hpp"

#include <exception>
#include <string>

#include "common/printed_repr.hpp"
#include "update/failure_text.hpp"
#include "update/update_log.hpp"
#include "zensomat/version.hpp"

namespace zensomat {

namespace {

void log_failure(const std::string& failure) {
    update_log::log("Fehler bei pruefe_update(): " + failure);
}

void finish(const FetchOutcome& outcome, const ShowUpdateNotice& show_notice) {
    if (!outcome.body) {
        log_failure(outcome.failure);
        return;
    }
    const UpdateData data = parse_update_file(*outcome.body);
    update_log::log("Update-Daten: neue_version=" + printed_repr(data.version) +
                    ", VERSION=" + printed_repr(VERSION));
    if (data.version.empty()) {
        update_log::log("Abbruch: keine 'version' im Update-File gefunden.");
        return;
    }
    if (data.version == VERSION) {
        update_log::log("Abbruch: Version ist bereits aktuell.");
        return;
    }
    show_notice(data);
    update_log::log("Update-Dialog wurde angezeigt.");
}

}  // namespace

void log_update_check_start() noexcept {
    try {
        update_log::log("pruefe_update() gestartet, VERSION=" + printed_repr(VERSION));
    } catch (...) {
        // Only building the message can fail here (memory); the check goes on regardless.
    }
}

void finish_update_check(const FetchOutcome& outcome, const ShowUpdateNotice& show_notice) noexcept {
    try {
        finish(outcome, show_notice);
    } catch (...) {
        try {
            log_failure(printed_exception(std::current_exception()));
        } catch (...) {
            // Out of memory even for the log line: the check ends silently.
        }
    }
}

}  // namespace zensomat
