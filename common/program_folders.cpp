#include "common/program_folders.hpp"

#include <optional>

#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace zensomat {

namespace {

struct Folders {
    std::optional<std::filesystem::path> config;
    std::optional<std::filesystem::path> base;
};

Folders& folders() {
    static Folders instance;
    return instance;
}

std::filesystem::path find_base_dir() {
    const std::filesystem::path own = executable_folder();
    std::error_code ignored;
    if (std::filesystem::exists(own / "logo.png", ignored) ||
        std::filesystem::exists(own / "changelog.txt", ignored)) {
        return own;
    }
    const std::filesystem::path installed = own.parent_path() / "share" / "zensomat";
    if (std::filesystem::is_directory(installed, ignored)) {
        return installed;
    }
    return own;
}

}  // namespace

const std::filesystem::path& CONFIG_DIR() {
    auto& config = folders().config;
    if (!config) {
        config = home_folder() / ".zensomat";
    }
    return *config;
}

std::string config_dir_text() { return path_to_utf8(CONFIG_DIR()); }

void create_config_dir() { create_folders(CONFIG_DIR()); }

const std::filesystem::path& BASE_DIR() {
    auto& base = folders().base;
    if (!base) {
        base = find_base_dir();
    }
    return *base;
}

namespace testing {
void reset_program_folders() { folders() = Folders{}; }
void set_base_dir(const std::filesystem::path& folder) { folders().base = folder; }
}  // namespace testing

}  // namespace zensomat
