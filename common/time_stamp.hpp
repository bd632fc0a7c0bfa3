#pragma once

#include <functional>
#include <string>

namespace zensomat {

struct LocalTime {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local wall-clock time. Everything that stamps a time asks here.
LocalTime local_now();

// Replaces the clock (tests); an empty function brings back the system clock.
void set_clock(std::function<LocalTime()> clock);

// "07.03.2025 14:05": the stamp of the result logs and the report's page header.
std::string time_stamp_text(const LocalTime& time);
std::string time_stamp_text();

}  // namespace zensomat
