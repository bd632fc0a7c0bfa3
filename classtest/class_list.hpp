#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classtest/class_test.hpp"

namespace zensomat {

// Pupils' names from the bytes of a class list: one name per line, or the first column of a
// tab, ";" or "," separated line (CSV quotes removed). UTF-8 with or without byte-order
// mark, UTF-16 with byte-order mark (a spreadsheet's "Unicode text"), otherwise
// Windows-1252. Line ends LF, CR LF or CR; white space around a name, and control characters
// and overrides of the writing direction in it, are dropped; blank lines and a heading such
// as "Name" in the first line are skipped. Throws Error "In Zeile 3 steht ein Name mit mehr
// als 300 Zeichen." for a name longer than MAX_TEXT_LENGTH, and then takes none.
std::vector<std::string> parse_class_list(std::string_view bytes);

// The names of a class list file; throws Error naming the file when it cannot be read, is
// far too large for a class list or holds a name that is too long.
std::vector<std::string> read_class_list(const std::filesystem::path& path);

// A line pasted into the table: the name, and the result when a tab follows the name and the
// next field is a number by the decimal input rules (kept as typed).
struct PastedPupil {
    std::string name;
    std::optional<std::string> result;

    bool operator==(const PastedPupil&) const = default;
};
// One pupil per line; blank lines and a heading line are skipped. A name too long is refused
// as in a class list.
std::vector<PastedPupil> parse_pasted_pupils(std::string_view text);

// A column of results pasted onto the results, one per line, as typed (the first field of a
// line with tabs). A blank line stands for a pupil without a result, as an empty cell of a
// spreadsheet does; blank lines at the end stand for no one. Throws Error "In Zeile 2 steht
// ein Ergebnis mit mehr als 300 Zeichen." for a result longer than MAX_TEXT_LENGTH.
std::vector<std::string> parse_pasted_results(std::string_view text);

// The names of a class test's pupils, for "Namen aus früherer Klassenarbeit": in table order,
// trimmed, without empty ones.
std::vector<std::string> pupil_names(const ClassTest& test);

}  // namespace zensomat
