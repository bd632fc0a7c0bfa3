// The record splitter over any bytes: it never fails, and the records it finds, written
// back in the program's dialect, split into the same records again. The unended last
// record that find_unended_record points at is exactly what the splitter reads after the
// last line end it honours, and it is still inside quotes exactly when a line end and a
// delimiter added behind it stay inside the record. No field is written so that a
// spreadsheet would run it as a formula, unless it is "-" alone or a number with its sign.

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_target.hpp"
#include "storage/csv.hpp"

namespace zensomat::fuzz {

namespace {

using Records = std::vector<std::vector<std::string>>;

Records split(std::string_view text) {
    Records records;
    for_each_csv_record(text, [&](std::vector<std::string>& fields) {
        // Moving out is allowed; the splitter must start the next record afresh.
        records.push_back(std::move(fields));
    });
    return records;
}

std::string join(const Records& records) {
    std::string text;
    for (const auto& record : records) {
        const std::vector<std::string_view> fields(record.begin(), record.end());
        append_csv_row(text, fields);
    }
    return text;
}

// One empty field and no field at all are both written as an empty line, which the
// dialect reads as a record without fields; the logs never hold either.
Records as_written(Records records) {
    for (auto& record : records) {
        if (record.size() == 1 && record.front().empty()) {
            record.clear();
        }
    }
    return records;
}

// "-2.5", "+3", "-1e+16": a sign and a number, which a spreadsheet reads as a number or,
// when it is too large, as text, but never as a formula. The words "inf" and "nan" are no
// numbers to it.
bool is_signed_number(std::string_view field) {
    if (field.size() < 2 || (field[0] != '-' && field[0] != '+') || field[1] == '-') {
        return false;
    }
    double value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data() + 1, end, value);
    return stop == end && (error == std::errc::result_out_of_range ||
                           (error == std::errc() && std::isfinite(value)));
}

// What a spreadsheet sees first in the field as written: the character after the
// opening quote, if it has one.
bool written_as_formula(std::string_view field) {
    std::string row;
    append_csv_row(row, {field});
    std::string_view cell(row);
    cell.remove_suffix(2);  // the line end
    cell.remove_prefix(cell.starts_with('"') ? 1 : 0);
    constexpr std::string_view FORMULA_STARTS = "=+-@\t\r";
    return !cell.empty() && FORMULA_STARTS.find(cell.front()) != std::string_view::npos;
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat::fuzz;
    const Records records = split(as_text(data, size));
    const std::string written = join(records);
    const Records again = split(written);
    require(again == as_written(records), "records written back split into the same records");
    require(join(again) == written, "writing the same records gives the same text");
    for (const auto& record : records) {
        for (const std::string& field : record) {
            require(!written_as_formula(field) || field == "-" || is_signed_number(field),
                    "no field is written as a formula");
        }
    }

    const std::string_view text = as_text(data, size);
    const zensomat::UnendedRecord unended = zensomat::find_unended_record(text);
    require(unended.begin <= text.size(), "the unended record lies inside the text");
    const std::string_view rest = text.substr(unended.begin);
    Records joined = split(text.substr(0, unended.begin));
    const Records last = split(rest);
    require(last.size() == (rest.empty() ? 0u : 1u), "the unended record is one record");
    joined.insert(joined.end(), last.begin(), last.end());
    require(joined == records, "the text splits where the unended record begins");
    const bool stays_inside = !rest.empty() && split(std::string(rest) + "\n;").size() == 1;
    require(unended.quote_open == stays_inside, "an open quote is found exactly");
    return 0;
}
