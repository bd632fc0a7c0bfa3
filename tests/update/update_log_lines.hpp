#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "tests/support/temp_home.hpp"
#include "update/update_log.hpp"

namespace zensomat::test {

// The moment every update test runs at.
inline TimeStamp update_test_moment() { return {2025, 3, 7, 14, 5, 3}; }

// The lines of update_debug.log, each with its line end, so that a missing or wrong line
// end shows in a comparison.
inline std::vector<std::string> update_log_lines() {
    const std::string text = read_file(update_log::file());
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// A log line as written at update_test_moment().
inline std::string logged(std::string_view message) {
    return "[2025-03-07 14:05:03] " + std::string(message) + std::string(TEXT_LINE_END);
}

inline std::string update_data_message(std::string_view offered) {
    return "Update-Daten: neue_version='" + std::string(offered) +
           "', VERSION='" ZENSOMAT_PROJECT_VERSION "'";
}

}  // namespace zensomat::test
