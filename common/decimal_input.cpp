#include "common/decimal_input.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/errors.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with single underscores between two digits; appends the digits to `out`.
// An empty part is allowed; the caller decides whether digits were needed.
void read_digit_part(std::string_view text, std::size_t& pos, std::string& out) {
    const std::size_t start = pos;
    while (pos < text.size()) {
        if (is_digit(text[pos])) {
            out += text[pos++];
        } else if (text[pos] == '_' && pos > start && pos + 1 < text.size() &&
                   is_digit(text[pos + 1])) {
            ++pos;
        } else {
            break;
        }
    }
}

[[noreturn]] void refuse(std::string_view original) {
    if (!is_valid_utf8(original)) {
        throw Error("Die Eingabe ist keine gültige Zahl.");  // no broken bytes in the message
    }
    if (strip_spaces(original).empty()) {
        throw Error("Es wurde keine Zahl eingegeben.");
    }
    throw Error(quoted_text(original) + " ist keine gültige Zahl.");
}

double parse_literal(std::string_view text, std::string_view original) {
    if (!is_valid_utf8(text)) {
        refuse(original);
    }
    const std::string_view body = strip_spaces(text);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
        negative = body[pos] == '-';
        ++pos;
    }
    // "inf", "infinity" and "nan" are no digits and end up refused below: no grade,
    // limit or key value can be computed from them.
    std::string mantissa;
    read_digit_part(body, pos, mantissa);
    bool has_digits = !mantissa.empty();
    if (pos < body.size() && body[pos] == '.') {
        ++pos;
        mantissa += '.';
        const std::size_t before = mantissa.size();
        read_digit_part(body, pos, mantissa);
        has_digits = has_digits || mantissa.size() > before;
    }
    if (!has_digits) {
        refuse(original);
    }
    std::string exponent_text;
    if (pos < body.size() && (body[pos] == 'e' || body[pos] == 'E')) {
        ++pos;
        if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
            exponent_text += body[pos++];
        }
        const std::size_t before = exponent_text.size();
        read_digit_part(body, pos, exponent_text);
        if (exponent_text.size() == before) {
            refuse(original);
        }
    }
    if (pos != body.size()) {
        refuse(original);
    }

    std::string number = mantissa;
    if (!exponent_text.empty()) {
        number += 'e';
        number += exponent_text;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal magnitude. A value too
        // large to hold would be infinite and is refused like "inf"; one too small to
        // tell from zero reads as zero.
        long long magnitude = 0;
        const std::size_t first_nonzero = mantissa.find_first_not_of("0.");
        if (first_nonzero != std::string::npos) {
            const std::size_t point = mantissa.find('.');
            const long long point_pos = point == std::string::npos
                                            ? static_cast<long long>(mantissa.size())
                                            : static_cast<long long>(point);
            magnitude = point_pos - static_cast<long long>(first_nonzero);
            if (point_pos < static_cast<long long>(first_nonzero)) {
                magnitude += 1;
            }
        }
        long long exponent = 0;
        for (const char c : exponent_text) {
            if (is_digit(c) && exponent < 100000000) {
                exponent = exponent * 10 + (c - '0');
            }
        }
        if (!exponent_text.empty() && exponent_text[0] == '-') {
            exponent = -exponent;
        }
        if (magnitude + exponent > 0) {
            refuse(original);
        }
        value = 0.0;
    } else if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        refuse(original);
    }
    return negative ? -value : value;
}

}  // namespace

double parse_decimal_input(std::string_view text) {
    std::string replaced(text);
    std::replace(replaced.begin(), replaced.end(), ',', '.');
    return parse_literal(replaced, text);
}

double parse_float_literal(std::string_view text) { return parse_literal(text, text); }

}  // namespace zensomat
