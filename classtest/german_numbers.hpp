#pragma once

#include <string>

namespace zensomat {

// Numbers as the teacher reads them in the class test: with a decimal comma, never "-0".

// Exactly `decimals` digits after the comma ("2,47"), rounded from the double's exact value
// with an exact half going to the even digit.
std::string decimal_comma_text(double value, int decimals);

// "36,7 %": one decimal.
std::string percent_text(double percent);

// A share of the points cut to one decimal instead of rounded, so that it never shows a
// threshold of the key that the result did not reach: 47,96 gives 47,9.
double cut_to_tenths(double percent);
// "47,9 %": the share cut to one decimal.
std::string reached_percent_text(double percent);

// The shortest text that reads back as the same double, without a ",0" for whole numbers:
// "50", "37,5", "0,25".
std::string short_number_text(double value);

}  // namespace zensomat
