#pragma once

#include <cstddef>
#include <filesystem>

namespace zensomat::bench {

// Writes noten_export.csv and diktat_export.csv into `folder` with `rows` results in all,
// as a school year of a few hundred pupils would leave them: names with umlauts and
// accents and now and then typed in other case, both modes mixed, rows in time order,
// a few time stamps in looser or broken forms.
void write_realistic_logs(const std::filesystem::path& folder, std::size_t rows);

}  // namespace zensomat::bench
