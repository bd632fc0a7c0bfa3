#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zensomat {

// The dialect of every CSV file the program writes: ";" between fields, a field in
// double quotes only when it holds ";", a double quote, CR or LF (quotes inside
// doubled), and CR LF after every row on every system. A field that a spreadsheet would
// run as a formula (one that begins with "=", "+", "-", "@", a tab or CR, other than "-"
// alone and a number with its sign such as "-2.5") gets an apostrophe in front, and so
// does a field that is apostrophes before such a text, so that reading gives it back.
void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields);
void append_csv_row(std::string& out, std::span<const std::string_view> fields);

// Splits CSV text of that dialect into records and calls `on_record` for each, in order.
// Outside quotes CR LF, LF and CR end a record, and an empty line is a record without
// fields. Malformed quoting is read the way lenient spreadsheets do: a quote inside a
// bare field is a plain character, characters after a closing quote join the field,
// and a quoted field still open at the end of the text ends there. The apostrophe before
// a field that the writer marks is taken away; any other field, also one of a file written
// before there was a mark, reads as it stands.
// The callback may move the fields out; they are cleared after it returns.
void for_each_csv_record(std::string_view text,
                         const std::function<void(std::vector<std::string>&)>& on_record);

// The last record of CSV text when no line end follows it, found with the same reading
// of quotes as for_each_csv_record. A writer that was cut off leaves its row there.
struct UnendedRecord {
    std::size_t begin = 0;    // text.size() when the text is empty or ends with a line end
    bool quote_open = false;  // the text ends inside a quoted field
};
UnendedRecord find_unended_record(std::string_view text);

}  // namespace zensomat
