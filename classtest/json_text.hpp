#pragma once

// What the class test file and the templates file share: JSON read by the project's rules
// and written by hand, and the two parts of a key in both. Private to classtest/.

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <string_view>

#include "grading/dictation.hpp"
#include "grading/points.hpp"

namespace zensomat::json {

// Parses with RapidJSON's iterative parser, every string checked to be UTF-8 and every
// number read exactly. Refuses a NUL byte (it would end the text early) and nesting deeper
// than `max_depth`, which no file of ours has and which would only cost memory. Returns
// why the text is no JSON, or nothing.
std::optional<std::string> parse(std::string_view text, int max_depth, rapidjson::Document& document);

// A JSON string with raw UTF-8; throws Error for text that is not UTF-8.
void append_string(std::string& out, std::string_view text);
// Number text ("42.0"); throws Error for a value that is not finite, which no reader takes.
void append_number(std::string& out, double value);

// {"1": 92.0, …} and [["1", 0.0], …] on one line.
void append_percentages(std::string& out, const PercentageKey& key);
void append_limits(std::string& out, const ErrorLimits& limits);
std::optional<PercentageKey> read_percentages(const rapidjson::Value& value);
std::optional<ErrorLimits> read_limits(const rapidjson::Value& value);

// A member's value, or nullptr when it is missing.
const rapidjson::Value* member(const rapidjson::Value& object, std::string_view name);
std::optional<std::string> string_of(const rapidjson::Value* value);
std::optional<double> number_of(const rapidjson::Value* value);

}  // namespace zensomat::json
