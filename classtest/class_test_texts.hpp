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

}  // namespace zensomat
