#include "storage/settings.hpp"

#include <optional>
#include <string>

#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"

namespace zensomat {

namespace {

constexpr std::string_view PATHS = "paths";
constexpr std::string_view CSV_DIR = "csv_dir";
constexpr std::string_view PDF_DIR = "pdf_dir";

// No system opens a path longer than this (Linux's PATH_MAX; macOS allows 1024 bytes,
// Windows 260 characters without long-path support), so a longer folder value cannot name
// a real folder. Treated as missing, it never reaches the file system, whose handling of
// megabyte-long paths takes minutes, nor a message box.
constexpr std::size_t MAX_FOLDER_VALUE_BYTES = 4096;

bool usable_folder(const std::optional<std::string>& value) {
    return value && !value->empty() && value->size() <= MAX_FOLDER_VALUE_BYTES;
}

std::filesystem::path result_file(std::string_view folder_key, std::string_view file_name) {
    const std::optional<std::string> value = APP_CONFIG().get(PATHS, folder_key);
    const std::filesystem::path folder =
        path_from_utf8(usable_folder(value) ? *value : config_dir_text());
    create_folders(folder);
    return folder / file_name;
}

}  // namespace

IniTable& APP_CONFIG() {
    static IniTable table;
    return table;
}

std::filesystem::path CONFIG_INI_FILE() { return config_dir() / "config.ini"; }

IniTable load_app_config() {
    IniTable table;
    table.set(PATHS, CSV_DIR, config_dir_text());
    table.set(PATHS, PDF_DIR, config_dir_text());

    const std::filesystem::path file = CONFIG_INI_FILE();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        save_app_config(table);
        return table;
    }
    try {
        read_ini(read_whole_file(file), table);
    } catch (const Error&) {
        // Unreadable: the defaults stand for this run, and the file stays untouched.
    }
    for (const std::string_view key : {CSV_DIR, PDF_DIR}) {
        if (!usable_folder(table.get(PATHS, key))) {
            table.set(PATHS, key, config_dir_text());
        }
    }
    return table;
}

void save_app_config(const IniTable& cfg) {
    create_config_dir();
    // "paths" always comes first, whatever order the table holds.
    IniTable ordered;
    ordered.section(PATHS);
    for (const auto& section : cfg.sections) {
        ordered.section(section.name) = section;
    }
    write_file_atomically(CONFIG_INI_FILE(), ini_text(ordered, TEXT_LINE_END));
}

std::filesystem::path get_noten_export_file() { return result_file(CSV_DIR, "noten_export.csv"); }
std::filesystem::path get_diktat_export_file() { return result_file(CSV_DIR, "diktat_export.csv"); }
std::filesystem::path get_gesamt_csv_file() { return result_file(CSV_DIR, "gesamt_export.csv"); }
std::filesystem::path get_gesamt_pdf_file() { return result_file(PDF_DIR, "gesamt_export.pdf"); }

}  // namespace zensomat
