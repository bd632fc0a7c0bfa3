#include "update/update_log.hpp"

#include <cstdio>
#include <string>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"

namespace zensomat::update_log {

namespace {

std::string log_line(const LocalTime& time, std::string_view message) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d] ", time.year,
                  time.month, time.day, time.hour, time.minute, time.second);
    std::string line = stamp;
    line += message;
    line += TEXT_LINE_END;
    return line;
}

}  // namespace

std::filesystem::path UPDATE_LOG_FILE() { return CONFIG_DIR() / "update_debug.log"; }

void log(std::string_view message) noexcept {
    try {
        const std::string line = log_line(local_now(), message);
        // Binary mode: the line already carries the platform's line end.
        std::FILE* file = open_file(UPDATE_LOG_FILE(), "ab");
        if (!file) {
            return;
        }
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    } catch (...) {
        // Losing a log line is the lesser evil; the check must not stop for it.
    }
}

}  // namespace zensomat::update_log
