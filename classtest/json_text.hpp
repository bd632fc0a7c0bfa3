#pragma once

// What the class test file and the templates file share: JSON read by the project's rules
// and written by hand, and the two parts of a key in both. Private to classtest/.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grading/dictation.hpp"
#include "grading/points.hpp"

namespace zensomat::json {

// A parsed JSON value. Numbers keep their literal, so that they are read by the program's
// own exact reader and not by RapidJSON's.
struct Value {
    enum class Kind { Null, False, True, Number, String, Array, Object };
    Kind kind = Kind::Null;
    std::string text;  // String: the text; Number: the literal as written
    std::vector<Value> items;        // Array: the items; Object: the members' values
    std::vector<std::string> names;  // Object: the members' names, in the file's order

    // The first member of that name, or nullptr (also when this is no object).
    const Value* member(std::string_view name) const;
};

// Parses with RapidJSON's iterative parser, every string checked to be UTF-8. Refuses a NUL
// byte and nesting deeper than `max_depth`, which no file of ours has and which would only
// cost memory. Returns why the text is no JSON, or nothing.
std::optional<std::string> parse(std::string_view text, int max_depth, Value& root);

std::optional<std::string> string_of(const Value* value);
// A number read exactly; nothing for a literal too large for a double.
std::optional<double> number_of(const Value* value);
// A number written without fraction or exponent that fits a long long.
std::optional<long long> integer_of(const Value* value);

// A JSON string with raw UTF-8; throws Error for text that is not UTF-8.
void append_string(std::string& out, std::string_view text);
// Number text ("42.0"); throws Error for a value that is not finite, which no reader takes.
void append_number(std::string& out, double value);

// {"1": 92.0, …} and [["1", 0.0], …] on one line.
void append_percentages(std::string& out, const PercentageKey& key);
void append_limits(std::string& out, const ErrorLimits& limits);
std::optional<PercentageKey> read_percentages(const Value* value);
std::optional<ErrorLimits> read_limits(const Value* value);

}  // namespace zensomat::json
