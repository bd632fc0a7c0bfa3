#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/settings.hpp"

namespace zensomat::test {

// A log row as the fields stand in the file, so that tests can hold time stamps that
// the program itself would never write.
using LogRow = std::vector<std::string>;

// Settings with the CSV and PDF folders inside the test's home folder.
Settings result_folders();
std::filesystem::path csv_folder();
std::filesystem::path pdf_folder();

// Writes noten_export.csv or diktat_export.csv with its header and these rows.
void write_points_log(const std::vector<LogRow>& rows);
void write_dictation_log(const std::vector<LogRow>& rows);

// Both logs of a small sample class: three points rows and three dictation rows of anna,
// Anna, Zoe and Ömer, one of them with a two-digit year.
void write_sample_class_logs();

}  // namespace zensomat::test
