#pragma once

#include <string>

namespace zensomat {

// The shortest text that reads back as the same double: positional for decimal
// exponents -4 to 15 with at least one digit after the point ("42.0", "0.0001"),
// otherwise exponent form with sign and two digits at least ("1e+16", "1.5e-05");
// "inf", "-inf" and "nan" for the values that are no numbers.
std::string number_text(double value);

}  // namespace zensomat

namespace zensomat {

// `value` with exactly `decimals` digits after the point ("98.0", "2.12"), rounded from
// the double's exact value with an exact half going to the even digit; "inf", "-inf",
// "nan" for the values that are no numbers.
std::string fixed_text(double value, int decimals);

}  // namespace zensomat
