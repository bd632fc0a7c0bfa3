#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zensomat {

// One error limit: the highest error count (inclusive) that still earns `grade`.
struct ErrorLimit {
    std::string grade;
    double max_errors = 0.0;

    bool operator==(const ErrorLimit&) const = default;
};

// The error limits in display order. The order also breaks ties between equal limits.
using ErrorLimits = std::vector<ErrorLimit>;

const ErrorLimits& default_error_limits();

// True when no limit is below the one before it (equal neighbours are fine).
bool is_not_falling(const ErrorLimits& limits);
// What a limits dialog or limits edited in place say to limits that fall.
inline constexpr std::string_view FALLING_LIMITS_TEXT =
    "Grenzen müssen aufsteigend sein (z. B. 0, 0.5, 1, 2, …).";

// The kinds of dictation that a dictation's row names, the first one the usual.
inline constexpr std::array<std::string_view, 5> DICTATION_KINDS = {
    "klassisches Diktat", "Umdrehdiktat", "Schleichdiktat", "Hördiktat", "anderes"};

// The grade whose limit is the smallest one not below `errors` (equal limits: the
// earlier entry); "6" when no limit is high enough or there are no limits.
std::string grade_for_errors(double errors, const ErrorLimits& limits);

}  // namespace zensomat
