#include "storage/result_files.hpp"

#include <string>
#include <string_view>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

std::filesystem::path result_folder(const std::string& folder_value) {
    const std::filesystem::path folder =
        path_from_utf8(is_usable_folder(folder_value) ? folder_value : config_dir_text());
    create_folders(folder);
    return folder;
}

std::filesystem::path result_file(const std::string& folder_value, std::string_view file_name) {
    return result_folder(folder_value) / file_name;
}

}  // namespace

std::filesystem::path csv_folder_path(const Settings& settings) {
    return result_folder(settings.csv_folder());
}

std::filesystem::path points_log_file(const Settings& settings) {
    return result_file(settings.csv_folder(), "noten_export.csv");
}

std::filesystem::path dictation_log_file(const Settings& settings) {
    return result_file(settings.csv_folder(), "diktat_export.csv");
}

std::filesystem::path overview_csv_file(const Settings& settings) {
    return result_file(settings.csv_folder(), "gesamt_export.csv");
}

std::filesystem::path overview_pdf_file(const Settings& settings) {
    return result_file(settings.pdf_folder(), "gesamt_export.pdf");
}

}  // namespace zensomat
