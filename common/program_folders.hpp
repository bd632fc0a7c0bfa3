#pragma once

#include <filesystem>
#include <string>

namespace zensomat {

// The per-user folder ".zensomat" in the home folder: settings, key files, update log.
const std::filesystem::path& CONFIG_DIR();
// CONFIG_DIR as the text that the settings store ("/home/user/.zensomat").
std::string config_dir_text();
// Creates CONFIG_DIR with missing parents; throws Error when that is impossible.
void create_config_dir();

// The folder of the files installed with the program (logo.png, changelog.txt): the
// program's own folder in a build tree, ../share/zensomat beside it once installed.
const std::filesystem::path& BASE_DIR();

namespace testing {
// Looks up the home folder and the program folder again (after a test changed HOME).
void reset_program_folders();
// Makes BASE_DIR a given folder, so a test can take the data files away.
void set_base_dir(const std::filesystem::path& folder);
}  // namespace testing

}  // namespace zensomat
