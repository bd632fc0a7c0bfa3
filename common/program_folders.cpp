/*
 * Works out the program's folders and remembers two of them. config_dir and data_dir look up their
 * path on first use and keep it in one shared Folders object, so a later change of HOME or of the
 * disk goes unnoticed until reset_program_folders empties it.
 */
#include "common/program_folders.hpp"

#include <optional>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {

namespace {

struct Folders {
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> data;
};

Folders& folders() {
    static Folders instance;
    return instance;
}

std::filesystem::path find_data_dir() {
    const std::filesystem::path own = executable_folder();
    std::error_code ignored;
    // Either file is enough to choose this folder. The error_code overloads make a failed lookup
    // count as absent instead of throwing.
    if (std::filesystem::exists(own / "logo.png", ignored) ||
        std::filesystem::exists(own / "changelog.txt", ignored)) {
        return own;
    }
    const std::filesystem::path installed =
        (own / path_from_utf8(build_settings::INSTALLED_DATA_DIR)).lexically_normal();
    if (std::filesystem::is_directory(installed, ignored)) {
        return installed;
    }
    return own;
}

}  // namespace

const std::filesystem::path& config_dir() {
    auto& config = folders().config;
    if (!config) {
        config = home_folder() / ".zensomat";
    }
    return *config;
}

std::string config_dir_text() { return path_to_utf8(config_dir()); }

void create_config_dir() { create_folders(config_dir()); }

const std::filesystem::path& data_dir() {
    auto& data = folders().data;
    if (!data) {
        data = find_data_dir();
    }
    return *data;
}

std::filesystem::path bundled_fonts_dir() { return executable_folder() / "fonts"; }

namespace test_hooks {
// References returned earlier by config_dir or data_dir point into this object and must not be
// used after the reset.
void reset_program_folders() { folders() = Folders{}; }
void set_data_dir(const std::filesystem::path& folder) { folders().data = folder; }
}  // namespace test_hooks

}  // namespace zensomat
