#include "grading/dictation.hpp"

#include <algorithm>
#include <cmath>

namespace zensomat {

const ErrorLimits& default_error_limits() {
    static const ErrorLimits limits = {
        {"1", 0.0},   {"1-", 0.5},  {"2+", 1.0},  {"2", 2.0},   {"2-", 2.5},
        {"3+", 3.0},  {"3", 5.5},   {"3-", 6.5},  {"4+", 7.0},  {"4", 9.5},
        {"4-", 10.5}, {"5+", 11.5}, {"5", 14.5},  {"5-", 15.5}, {"6", 16.0}};
    return limits;
}

bool is_not_falling(const ErrorLimits& limits) {
    for (std::size_t i = 0; i + 1 < limits.size(); ++i) {
        if (!(limits[i].max_errors <= limits[i + 1].max_errors)) {
            return false;
        }
    }
    return true;
}

std::string grade_for_errors(double errors, const ErrorLimits& limits) {
    std::vector<const ErrorLimit*> by_limit;
    by_limit.reserve(limits.size());
    for (const auto& limit : limits) {
        by_limit.push_back(&limit);
    }
    // A NaN limit never qualifies; ordering it last keeps the sort well defined.
    std::stable_sort(by_limit.begin(), by_limit.end(),
                     [](const ErrorLimit* a, const ErrorLimit* b) {
                         if (std::isnan(a->max_errors) || std::isnan(b->max_errors)) {
                             return !std::isnan(a->max_errors) && std::isnan(b->max_errors);
                         }
                         return a->max_errors < b->max_errors;
                     });
    for (const ErrorLimit* limit : by_limit) {
        if (limit->max_errors >= errors) {
            return limit->grade;
        }
    }
    return "6";
}

}  // namespace zensomat
