#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zensomat {

// The longest text a class test holds in one place, in code points: a pupil's name, result or
// remark, the head's subject and class, the key's name. Longer than any real name or remark
// in a table cell, and short enough that the table, the head's fields, the key's drop-down
// and the printouts lay it out at once, even when every code point is a combining mark drawn
// over the one before (what layout pays for is code points, not letters). Every way in keeps
// to it: the file's reader, class lists and pasted lines, the table's cells, the head's
// fields and the names of key templates.
inline constexpr std::size_t MAX_TEXT_LENGTH = 300;

// Whether `text` has more than MAX_TEXT_LENGTH code points.
bool is_too_long(std::string_view text);

// The embeddings, overrides and isolates of the writing direction (U+202A–U+202E,
// U+2066–U+2069): in a name they would turn around what follows it on the same line of a
// result log or a printout. The marks U+200E and U+200F change nothing beyond their
// neighbours and belong to names in Arabic or Hebrew letters.
bool is_direction_override(char32_t code_point);

// A name without those overrides; every other character stays as it is. Each way a name comes
// into a class test goes through it: the file's reader, class lists and pasted lines, the
// table's cells.
std::string without_direction_overrides(std::string name);

}  // namespace zensomat
