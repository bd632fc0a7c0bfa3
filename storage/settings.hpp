#pragma once

#include <filesystem>

#include "storage/ini_file.hpp"

namespace zensomat {

// The settings of this run, loaded once at start; only the storage locations dialog
// changes and saves them.
IniTable& APP_CONFIG();

// config.ini in config_dir.
std::filesystem::path CONFIG_INI_FILE();

// Defaults ("paths" with csv_dir and pdf_dir = config_dir), merged with config.ini
// when it exists; folder values that are empty or longer than any path (4096 bytes) are
// repaired in memory. A missing config.ini is
// written with the defaults; when that fails, Error leaves (the program cannot start).
IniTable load_app_config();
// Replaces config.ini with `cfg`; throws Error and leaves the file as it was.
void save_app_config(const IniTable& cfg);

// The full path of each result file, derived from APP_CONFIG at the moment of the call
// (a folder value that is missing, empty or too long stands for config_dir).
// Each creates its folder with missing parents first and throws Error when it cannot.
std::filesystem::path get_noten_export_file();
std::filesystem::path get_diktat_export_file();
std::filesystem::path get_gesamt_csv_file();
std::filesystem::path get_gesamt_pdf_file();

}  // namespace zensomat
