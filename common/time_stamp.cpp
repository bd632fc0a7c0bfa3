#include "common/time_stamp.hpp"

#include <cstdio>
#include <ctime>

#include "common/platform.hpp"

namespace zensomat {

namespace {
std::function<LocalTime()>& clock_override() {
    static std::function<LocalTime()> clock;
    return clock;
}
}  // namespace

LocalTime local_now() {
    if (const auto& clock = clock_override()) {
        return clock();
    }
    const std::tm now = local_time_of(std::time(nullptr));
    return {now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}

void set_clock(std::function<LocalTime()> clock) { clock_override() = std::move(clock); }

std::string time_stamp_text(const LocalTime& time) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d", time.day, time.month,
                  time.year, time.hour, time.minute);
    return buffer;
}

std::string time_stamp_text() { return time_stamp_text(local_now()); }

}  // namespace zensomat
