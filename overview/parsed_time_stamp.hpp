#pragma once

#include <compare>
#include <string_view>

namespace zensomat {

// A time stamp of the result logs read back: local wall-clock time to the minute.
struct ParsedTimeStamp {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;

    auto operator<=>(const ParsedTimeStamp&) const = default;
};

// Reads "07.03.2025 14:05" and its looser forms (one-digit fields, " 7" as day, any run
// of white space between date and time). Every other text, and a date that does not
// exist, gives 01.01.0001 00:00 so that it orders before all real time stamps.
ParsedTimeStamp _parse_date_safe(std::string_view text);

}  // namespace zensomat
