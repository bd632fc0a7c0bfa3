#include "storage/settings.hpp"

#include <optional>
#include <utility>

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
constexpr std::string_view CLASS_TEST = "klassenarbeit";
constexpr std::string_view WEAK_TEST_RULE = "regel";
// A few dozen lines are written; a larger file is not ours and counts as unreadable.
constexpr std::size_t MAX_SETTINGS_FILE_SIZE = 1 << 20;

// No system opens a path longer than this (Linux's PATH_MAX; macOS allows 1024 bytes,
// Windows 260 characters without long-path support), so a longer folder value cannot name
// a real folder. Treated as missing, it never reaches the file system, whose handling of
// megabyte-long paths takes minutes, nor a message box.
constexpr std::size_t MAX_FOLDER_VALUE_BYTES = 4096;

}  // namespace

bool is_usable_folder(std::string_view value) {
    return !value.empty() && value.size() <= MAX_FOLDER_VALUE_BYTES;
}

Settings::Settings() : Settings(config_dir_text(), config_dir_text()) {}

Settings::Settings(std::string csv_folder, std::string pdf_folder) {
    table_.set(PATHS, CSV_DIR, std::move(csv_folder));
    table_.set(PATHS, PDF_DIR, std::move(pdf_folder));
}

std::filesystem::path Settings::file() { return config_dir() / "config.ini"; }

Settings Settings::load() {
    Settings settings;
    std::error_code error;
    if (!std::filesystem::exists(file(), error)) {
        settings.save();
        return settings;
    }
    try {
        read_ini(read_whole_file(file(), MAX_SETTINGS_FILE_SIZE), settings.table_);
    } catch (const Error&) {
        // Unreadable: the defaults stand for this run, and the file stays untouched.
    }
    for (const std::string_view key : {CSV_DIR, PDF_DIR}) {
        const std::optional<std::string> value = settings.table_.get(PATHS, key);
        if (!value || !is_usable_folder(*value)) {
            settings.table_.set(PATHS, key, config_dir_text());
        }
    }
    return settings;
}

std::string Settings::csv_folder() const {
    return table_.get(PATHS, CSV_DIR).value_or(config_dir_text());
}

std::string Settings::pdf_folder() const {
    return table_.get(PATHS, PDF_DIR).value_or(config_dir_text());
}

void Settings::set_folders(std::string csv_folder, std::string pdf_folder) {
    const IniTable before = table_;
    table_.set(PATHS, CSV_DIR, std::move(csv_folder));
    table_.set(PATHS, PDF_DIR, std::move(pdf_folder));
    try {
        save();
    } catch (...) {
        // Nothing was saved, so nothing may take effect: the old folders stay in force.
        table_ = before;
        throw;
    }
}

std::string Settings::weak_test_rule() const {
    return table_.get(CLASS_TEST, WEAK_TEST_RULE).value_or("keine");
}

void Settings::set_weak_test_rule(std::string rule) {
    const IniTable before = table_;
    table_.set(CLASS_TEST, WEAK_TEST_RULE, std::move(rule));
    try {
        save();
    } catch (...) {
        table_ = before;
        throw;
    }
}

void Settings::save() const {
    create_config_dir();
    // "paths" always comes first, whatever order the table holds.
    IniTable ordered;
    ordered.section(PATHS);
    for (const auto& section : table_.sections) {
        ordered.section(section.name) = section;
    }
    write_file_atomically(file(), ini_text(ordered, TEXT_LINE_END));
}

}  // namespace zensomat
