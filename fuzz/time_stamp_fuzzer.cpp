// The time stamp reader over any bytes: it never fails, gives either 01.01.0001 00:00
// or a date of the calendar with a time of day, and the result printed as the logs
// print it reads back as the same value.

#include <chrono>
#include <cstdio>
#include <string_view>

#include "fuzz/fuzz_target.hpp"
#include "overview/parsed_time_stamp.hpp"

namespace zensomat::fuzz {

namespace {

bool is_real(const ParsedTimeStamp& stamp) {
    const std::chrono::year_month_day date{std::chrono::year(stamp.year),
                                           std::chrono::month(static_cast<unsigned>(stamp.month)),
                                           std::chrono::day(static_cast<unsigned>(stamp.day))};
    return stamp.year >= 1 && stamp.year <= 9999 && stamp.month >= 1 && stamp.day >= 1 &&
           date.ok() && stamp.hour >= 0 && stamp.hour <= 23 && stamp.minute >= 0 &&
           stamp.minute <= 59;
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const ParsedTimeStamp stamp = _parse_date_safe(as_text(data, size));
    require(stamp == ParsedTimeStamp{} || is_real(stamp), "a read time stamp is a real date");

    char printed[32];
    const int length = std::snprintf(printed, sizeof printed, "%02d.%02d.%04d %02d:%02d",
                                     stamp.day, stamp.month, stamp.year, stamp.hour,
                                     stamp.minute);
    require(length == 16, "a real date prints in sixteen characters");
    require(_parse_date_safe(printed) == stamp, "a printed time stamp reads back the same");
    return 0;
}
