#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "storage/result_logs.hpp"

namespace zensomat {

// The grades of the combined table summed up for the report.
struct Statistik {
    std::size_t count = 0;                 // rows whose grade counts
    double avg = 0.0;                      // mean base grade of those rows; 0 when none
    std::map<int, std::size_t> spiegel{};  // base grade 1…6 to its number of rows

    bool operator==(const Statistik&) const = default;
};

// A row counts only when its grade, without surrounding white space, begins with an
// ASCII digit from 1 to 6. Stricter than the base grade of a single result, which reads
// anything else as 6: a stray "-" or "x" in a log must not pull the average down.
Statistik _calc_stats(const std::vector<UnifiedRow>& rows);

}  // namespace zensomat
