#pragma once

// The two parts of a test key as the class test file and the templates file both hold
// them: {"1": 92.0, …} and [["1", 0.0], …], each on one line.

#include <optional>

#include "common/json.hpp"
#include "grading/dictation.hpp"
#include "grading/points.hpp"

namespace zensomat {

// Throw Error for a value that is not finite, which no reader takes.
void write_percentages(json::Writer& writer, const PercentageKey& key);
void write_limits(json::Writer& writer, const ErrorLimits& limits);

std::optional<PercentageKey> read_percentages(const json::Value* value);
std::optional<ErrorLimits> read_limits(const json::Value* value);

}  // namespace zensomat
