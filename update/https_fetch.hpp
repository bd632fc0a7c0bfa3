#pragma once

// The request itself, through libcurl. A start does not pay for libcurl and the many
// libraries it brings: the program reaches this code through the module zensomat_https,
// which it loads when the update check runs, seconds after the main window appeared.

#include "update/update_check.hpp"
#include "update/update_fetch.hpp"

namespace zensomat {

// GET over HTTPS only (also after redirects), certificate and host name verified, a
// final status outside 200-299 a failure. Never throws, touches no state of the program
// and may therefore run on a worker thread.
FetchOutcome fetch_update_file(const FetchOptions& options) noexcept;

// All three steps of the update check on the calling thread.
void run_update_check(const FetchOptions& options, const ShowUpdateNotice& show_notice) noexcept;

// What the module exports, by this name: fetch_update_file.
inline constexpr const char* FETCH_FUNCTION_NAME = "zensomat_fetch_update_file";
using FetchFunction = FetchOutcome (*)(const FetchOptions&);

}  // namespace zensomat
