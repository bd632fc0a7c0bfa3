#pragma once

#include <filesystem>

#include "grading/dictation.hpp"

namespace zensomat {

// diktat_schluessel.json in config_dir.
std::filesystem::path error_limits_file();

// The limits as the file holds them, unvalidated; a copy of the defaults when the file
// is missing or damaged (a limit that is not finite counts as damage). Never fails and
// never touches the file.
ErrorLimits load_error_limits();
// Replaces the limits file with `limits` exactly as given; failures reach the caller, and
// a limit that is not finite is one.
void save_error_limits(const ErrorLimits& limits);

}  // namespace zensomat
