#include "classtest/german_numbers.hpp"

#include <algorithm>
#include <cmath>

#include "common/number_text.hpp"

namespace zensomat {

namespace {

std::string with_comma(std::string text) {
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// "-0,00" for a tiny negative value says nothing the teacher could use.
std::string without_negative_zero(std::string text) {
    if (text.starts_with('-') && text.find_first_not_of("-0.,") == std::string::npos) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

std::string decimal_comma_text(double value, int decimals) {
    return with_comma(without_negative_zero(fixed_text(value, decimals)));
}

std::string percent_text(double percent) { return decimal_comma_text(percent, 1) + " %"; }

double cut_to_tenths(double percent) {
    // The share comes out of a division: 14,5 of 50 points arrives as 28.999…, which is 29.
    // A shade of tolerance keeps exact tenths exact; real shares lie much farther apart.
    return std::floor(percent * 10.0 + 1e-9) / 10.0;
}

std::string reached_percent_text(double percent) { return percent_text(cut_to_tenths(percent)); }

std::string short_number_text(double value) {
    std::string text = without_negative_zero(number_text(value));
    if (text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return with_comma(std::move(text));
}

}  // namespace zensomat
