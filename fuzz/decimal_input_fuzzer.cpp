// Decimal input over any bytes: it fails only with Error, every accepted value is
// finite, a comma-free text means the same in both readers, a plain decimal literal has
// the value the C library gives it, and every accepted value written as number text
// reads back as the same double.

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "fuzz/fuzz_target.hpp"

namespace zensomat::fuzz {

namespace {

std::optional<double> accepted(double (*parse)(std::string_view), std::string_view text) {
    try {
        return parse(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool same_value(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

bool same_outcome(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || same_value(*a, *b));
}

// The literal without its digit separators when it holds nothing but a signed decimal
// number; strtod, correctly rounded in the C locale, is then an independent judge.
std::optional<std::string> plain_literal(std::string_view text) {
    std::string plain;
    for (const char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' ||
                             c == 'e' || c == 'E';
        if (c == '_') {
            continue;
        }
        if (!allowed) {
            return std::nullopt;
        }
        plain += c;
    }
    return plain;
}

void check_reads_back(double value) {
    require(std::isfinite(value), "an accepted value is finite");
    require(same_value(parse_float_literal(number_text(value)), value),
            "number text of an accepted value reads back as the same double");
    require(same_value(parse_decimal_input(number_text(value)), value),
            "number text typed in reads back as the same double");
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const std::string_view text = as_text(data, size);
    const std::optional<double> typed = accepted(parse_decimal_input, text);
    const std::optional<double> literal = accepted(parse_float_literal, text);

    if (text.find(',') == std::string_view::npos) {
        require(same_outcome(typed, literal), "without a comma both readers agree");
    }
    if (literal) {
        if (const std::optional<std::string> plain = plain_literal(text)) {
            require(same_value(std::strtod(plain->c_str(), nullptr), *literal),
                    "a decimal literal has its correctly rounded value");
        }
        check_reads_back(*literal);
    }
    if (typed) {
        check_reads_back(*typed);
    }
    return 0;
}
