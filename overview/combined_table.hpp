#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/atomic_file.hpp"
#include "storage/result_logs.hpp"

namespace zensomat {

class Settings;

// For each row, the place of its lower-cased name among the distinct lower-cased names
// of all rows (0 for the first in code-point order). Names that lower-case alike share
// a place, so "anna" and "Anna" rank equal while "Ömer" ranks after "Zoe".
std::vector<std::uint32_t> name_ranks(const std::vector<ResultRow>& rows);

// Orders the combined table by (lower-cased name, parsed time stamp); rows with equal
// keys keep their order.
void sort_combined_table(std::vector<ResultRow>& rows);

// Writes the header and the rows to `file` (not yet committed).
void write_overview_csv_rows(AtomicFile& file, const std::vector<ResultRow>& rows);

// Replaces gesamt_export.csv in the CSV folder; on failure the earlier file stays.
void write_overview_csv(const Settings& settings, const std::vector<ResultRow>& rows);

}  // namespace zensomat
