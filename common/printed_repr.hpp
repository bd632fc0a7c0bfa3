#pragma once

#include <string>
#include <string_view>

namespace zensomat {

// A text as it appears inside a log message: quoted, with backslashes doubled and
// invisible characters (controls, format characters, separators, unassigned code
// points) written as \t \n \r or \xNN, \uNNNN, \UNNNNNNNN, so that '1.6.1', '' and a
// leading '\ufeff' can be told apart at a glance. Valid UTF-8 is expected.
std::string printed_repr(std::string_view text);

// A failure as it appears inside a log message: its kind and its details.
std::string printed_failure(std::string_view kind, std::string_view details);

}  // namespace zensomat
