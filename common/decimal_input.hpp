#pragma once

#include <string_view>

namespace zensomat {

// A number typed by the teacher: every "," counts as ".", white space around it is
// allowed, then an optional sign and a decimal number ("42", "42.5", ".5", "1e3",
// "1_000"). Anything else throws Error with a description the teacher can read: the
// empty text, the words inf, infinity and nan, and a literal too large for a double
// ("1e999"); every value that comes back is finite.
double parse_decimal_input(std::string_view text);

// The same grammar without turning commas into points, for numbers stored as text.
double parse_float_literal(std::string_view text);

}  // namespace zensomat
