/*
 * Supplies the current time, writes time stamps as text and reads them back. now asks the
 * replacement clock if one is set, else the system. Reading goes through parse, which tries the
 * fixed layout first and turns to the slower Reader only when the layout does not match; both ways
 * end in the same check that the date exists.
 */
#include "common/time_stamp.hpp"

#include <cstdio>
#include <ctime>
#include <optional>

#include "common/platform.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

// Holds the replacement clock shared by now and set_clock; while it is empty, now uses the system
// time.
std::function<TimeStamp()>& clock_override() {
    static std::function<TimeStamp()> clock;
    return clock;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A cursor over the text that moves forward only. digits may already have consumed some characters
// when it fails, so parse gives up at the first failure instead of trying another reading from
// there.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }

    bool take(char expected) {
        if (pos_ < text_.size() && text_[pos_] == expected) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Exactly `count` ASCII digits.
    std::optional<int> digits(int count) {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!digit_at(pos_)) {
                return std::nullopt;
            }
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }

    // One or two ASCII digits.
    std::optional<int> short_number() {
        std::optional<int> value = digits(1);
        // digit_at has just seen a digit, so the inner digits(1) has a value to dereference. A
        // third digit stays unread: "123." gives 12, and the caller's take('.') then fails on the
        // 3.
        if (value && digit_at(pos_)) {
            value = *value * 10 + *digits(1);
        }
        return value;
    }

    // At least one white-space character; tabs and other Unicode spaces count too.
    bool white_space() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            // Decodes on a copy of the position, so the first character that is not white space
            // stays unread for the hour.
            std::size_t next = pos_;
            if (!is_space(next_code_point(text_, next))) {
                break;
            }
            pos_ = next;
        }
        return pos_ > start;
    }

private:
    bool digit_at(std::size_t pos) const {
        return pos < text_.size() && is_digit(text_[pos]);
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; exists checks that first.
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

// "07.03.2025 14:05", the form the program itself writes, read without the general
// reader: the overview reads it once for every row of the logs.
std::optional<TimeStamp> parse_written_form(std::string_view text) {
    constexpr std::string_view LAYOUT = "dd.mm.yyyy hh:mm";
    if (text.size() != LAYOUT.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < LAYOUT.size(); ++i) {
        // Letters in LAYOUT stand for any digit, and every other character must match exactly.
        const bool digit_wanted = LAYOUT[i] >= 'a' && LAYOUT[i] <= 'z';
        if (digit_wanted ? !is_digit(text[i]) : text[i] != LAYOUT[i]) {
            return std::nullopt;
        }
    }
    const auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    return TimeStamp{number(6, 4), number(3, 2), number(0, 2), number(11, 2), number(14, 2), 0};
}

// Hour and minute need no lower bound because the parsers build them from digits alone. The month
// test has to stay ahead of days_in_month.
bool exists(const TimeStamp& time) {
    return time.year >= 1 && time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= days_in_month(time.year, time.month) && time.hour <= 23 &&
           time.minute <= 59;
}

std::optional<TimeStamp> parse(std::string_view text) {
    if (const std::optional<TimeStamp> written = parse_written_form(text)) {
        // A text in the written layout is settled here: "31.02.2025 10:00" matches it, fails
        // exists and never reaches the Reader.
        return exists(*written) ? written : std::nullopt;
    }
    Reader reader(text);
    // A day padded with a blank instead of a zero (" 7") is a form the logs may hold.
    const std::optional<int> day = reader.take(' ') ? reader.digits(1) : reader.short_number();
    // After a leading blank just one digit is read, so " 17.03.2025 14:05" is refused here, at the
    // 7.
    if (!day || !reader.take('.')) {
        return std::nullopt;
    }
    const std::optional<int> month = reader.short_number();
    if (!month || !reader.take('.')) {
        return std::nullopt;
    }
    const std::optional<int> year = reader.digits(4);
    if (!year || !reader.white_space()) {
        return std::nullopt;
    }
    const std::optional<int> hour = reader.short_number();
    if (!hour || !reader.take(':')) {
        return std::nullopt;
    }
    const std::optional<int> minute = reader.short_number();
    // Trailing text is refused, so a stamp with seconds such as "07.03.2025 14:05:30" does not
    // parse.
    if (!minute || !reader.at_end()) {
        return std::nullopt;
    }
    const TimeStamp time{*year, *month, *day, *hour, *minute, 0};
    return exists(time) ? std::optional(time) : std::nullopt;
}

}  // namespace

TimeStamp now() {
    if (const auto& clock = clock_override()) {
        return clock();
    }
    const std::tm local = local_time_of(std::time(nullptr));
    // tm_year counts from 1900 and tm_mon from 0, while TimeStamp holds the calendar numbers.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour, local.tm_min, local.tm_sec};
}

void set_clock(std::function<TimeStamp()> clock) { clock_override() = std::move(clock); }

std::string time_stamp_text(const TimeStamp& time) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d", time.day, time.month,
                  time.year, time.hour, time.minute);
    return buffer;
}

std::string log_time_text(const TimeStamp& time) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return buffer;
}

// Failure looks the same as a valid "01.01.0001 00:00", so callers cannot tell the two apart.
TimeStamp parse_time_stamp(std::string_view text) { return parse(text).value_or(TimeStamp{}); }

}  // namespace zensomat
