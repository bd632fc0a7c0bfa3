#include "update/update_log.hpp"

#include <string>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"

namespace zensomat::update_log {

namespace {

std::string log_line(const TimeStamp& time, std::string_view message) {
    std::string line = "[" + log_time_text(time) + "] ";
    line += message;
    line += TEXT_LINE_END;
    return line;
}

}  // namespace

std::filesystem::path file() { return config_dir() / "update_debug.log"; }

void log(std::string_view message) noexcept {
    try {
        // Binary: the line already carries the platform's line end.
        append_to_file(file(), log_line(now(), message));
    } catch (...) {
        // Losing a log line is the lesser evil; the check must not stop for it.
    }
}

}  // namespace zensomat::update_log
