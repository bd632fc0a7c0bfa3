#pragma once

#include <filesystem>
#include <string_view>

// A namespace of its own: an unqualified `log` inside namespace zensomat would meet the
// one from <cmath>.
namespace zensomat::update_log {

// update_debug.log in config_dir, the only log the program keeps.
std::filesystem::path file();

// Appends "[2025-03-07 14:05:03] <message>" and the platform's line end, opening and
// closing the file for this one line. A log that cannot be written loses the message
// and nothing else: the update check must go on regardless.
void log(std::string_view message) noexcept;

}  // namespace zensomat::update_log
