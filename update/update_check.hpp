#pragma once

#include <functional>

#include "update/update_fetch.hpp"
#include "update/update_file.hpp"

namespace zensomat {

// Builds and shows the notice dialog; may throw when it cannot.
using ShowUpdateNotice = std::function<void(const UpdateData&)>;

// The update check in three steps, so that the request can run on a worker thread
// while the first and last step stay on the event-loop thread:
//
//   log_update_check_start();                            // event loop
//   FetchOutcome outcome = fetch_update_file(options);   // any thread
//   finish_update_check(outcome, show_notice);           // event loop
//
// No step throws; every failure ends up as a line in update_debug.log.

// Logs the start of a check.
void log_update_check_start() noexcept;

// Logs what the update file offers and shows the notice when its version differs from
// VERSION in any way (newer, older or not a version at all). A failed fetch or a notice
// that throws is logged in place of what would have followed.
void finish_update_check(const FetchOutcome& outcome, const ShowUpdateNotice& show_notice) noexcept;

}  // namespace zensomat
