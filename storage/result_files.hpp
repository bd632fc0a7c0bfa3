#pragma once

#include <filesystem>

namespace zensomat {

class Settings;

// The full path of each result file in the folders of `settings` at the moment of the call
// (a folder value that is not usable stands for config_dir). Each creates its folder with
// missing parents first and throws Error when it cannot.
std::filesystem::path points_log_file(const Settings& settings);      // noten_export.csv
std::filesystem::path dictation_log_file(const Settings& settings);   // diktat_export.csv
std::filesystem::path overview_csv_file(const Settings& settings);    // gesamt_export.csv
std::filesystem::path overview_pdf_file(const Settings& settings);    // gesamt_export.pdf
// The CSV folder itself, where new class tests are kept beside the logs; created likewise.
std::filesystem::path csv_folder_path(const Settings& settings);

}  // namespace zensomat
