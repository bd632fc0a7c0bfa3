// The time stamp reader over any bytes: it never fails, gives either 01.01.0001 00:00
// or a date of the calendar with a time of day, and the result printed as the logs
// print it reads back as the same value.

#include <chrono>
#include <string>
#include <string_view>

#include "common/time_stamp.hpp"
#include "fuzz/fuzz_target.hpp"

namespace zensomat::fuzz {

namespace {

bool is_real(const TimeStamp& stamp) {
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
    const TimeStamp stamp = parse_time_stamp(as_text(data, size));
    require(stamp == TimeStamp{} || is_real(stamp), "a read time stamp is a real date");

    require(stamp.second == 0, "a read time stamp has no seconds");

    const std::string printed = time_stamp_text(stamp);
    require(printed.size() == 16, "a real date prints in sixteen characters");
    require(parse_time_stamp(printed) == stamp, "a printed time stamp reads back the same");
    return 0;
}
