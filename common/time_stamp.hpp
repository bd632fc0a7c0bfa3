#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>

namespace zensomat {

// Local wall-clock time to the second. The default is 01.01.0001 00:00:00, earlier than
// any real time stamp.
struct TimeStamp {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const TimeStamp&) const = default;
};

// The local time now. Everything that stamps a time asks here.
TimeStamp now();

// Replaces the clock (tests); an empty function brings back the system clock.
void set_clock(std::function<TimeStamp()> clock);

// "07.03.2025 14:05": the stamp of the result logs and the report's page header.
std::string time_stamp_text(const TimeStamp& time);

// "2025-03-07 14:05:03": the stamp of the update log.
std::string log_time_text(const TimeStamp& time);

// Reads a stamp of the result logs back: "07.03.2025 14:05" and its looser forms
// (one-digit fields, " 7" as day, any run of white space between date and time); the
// seconds are 0. Every other text, and a date that does not exist, gives TimeStamp{}, so
// that it orders before all real time stamps.
TimeStamp parse_time_stamp(std::string_view text);

}  // namespace zensomat
