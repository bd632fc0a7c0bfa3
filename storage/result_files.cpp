#include "storage/result_files.hpp"

#include <string>
#include <string_view>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

std::filesystem::path result_file(const std::string& folder_value, std::string_view file_name) {
    const std::filesystem::path folder =
        path_from_utf8(is_usable_folder(folder_value) ? folder_value : config_dir_text());
    create_folders(folder);
    return folder / file_name;
}

}  // namespace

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
