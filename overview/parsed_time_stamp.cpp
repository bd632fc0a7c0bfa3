#include "overview/parsed_time_stamp.hpp"

#include <optional>

#include "common/unicode.hpp"

namespace zensomat {

namespace {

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
        if (value && digit_at(pos_)) {
            value = *value * 10 + *digits(1);
        }
        return value;
    }

    // At least one white-space character; tabs and other Unicode spaces count too.
    bool white_space() {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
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
        return pos < text_.size() && text_[pos] >= '0' && text_[pos] <= '9';
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

std::optional<ParsedTimeStamp> parse(std::string_view text) {
    Reader reader(text);
    // A day padded with a blank instead of a zero (" 7") is a form the logs may hold.
    const std::optional<int> day = reader.take(' ') ? reader.digits(1) : reader.short_number();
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
    if (!minute || !reader.at_end()) {
        return std::nullopt;
    }
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > days_in_month(*year, *month) || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    return ParsedTimeStamp{*year, *month, *day, *hour, *minute};
}

}  // namespace

ParsedTimeStamp _parse_date_safe(std::string_view text) {
    return parse(text).value_or(ParsedTimeStamp{});
}

}  // namespace zensomat
