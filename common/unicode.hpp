#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zensomat {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// Decodes the code point at `pos` of valid UTF-8 and advances `pos` past it; on broken
// input it returns some value and still never moves `pos` beyond the end.
char32_t next_code_point(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t code_point);

// White space as the teacher would see it: the ASCII controls \t \n \v \f \r, the
// separators U+001C–U+001F, the blank and every Unicode space or line separator.
bool is_space(char32_t code_point);

// Removes white space (is_space) from both ends of valid UTF-8.
std::string_view strip_spaces(std::string_view text);

// Unicode default lower-casing: full mapping, final sigma, no language tailoring.
std::string to_lower(std::string_view text);

std::size_t count_code_points(std::string_view text);
// The first `count` code points of valid UTF-8.
std::string_view first_code_points(std::string_view text, std::size_t count);
// The last `count` code points.
std::string_view last_code_points(std::string_view text, std::size_t count);

// `text` itself when it has at most `most` code points (at least 1); otherwise its first
// most − 1 code points and "…", `most` in all, kept in `buffer`.
std::string_view shorten_end(std::string_view text, std::size_t most, std::string& buffer);
// The same length, but the "…" stands in the middle: of a path that keeps both the folder
// it begins with and the file name.
std::string shorten_middle(std::string_view text, std::size_t most);

}  // namespace zensomat
