#pragma once

#include <string>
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

// The grade whose limit is the smallest one not below `errors` (equal limits: the
// earlier entry); "6" when no limit is high enough or there are no limits.
std::string grade_for_errors(double errors, const ErrorLimits& limits);

}  // namespace zensomat
