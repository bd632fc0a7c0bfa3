#pragma once

#include <filesystem>
#include <string>

namespace zensomat {

// The per-user folder ".zensomat" in the home folder: settings, key files, update log.
const std::filesystem::path& config_dir();
// config_dir as the text that the settings store ("/home/user/.zensomat").
std::string config_dir_text();
// Creates config_dir with missing parents; throws Error when that is impossible.
void create_config_dir();

// The folder of the files installed with the program (logo.png, changelog.txt): the
// program's own folder in a build tree, the installed data folder (../share/zensomat
// with the usual install folders) once installed.
const std::filesystem::path& data_dir();

// The folder "fonts" beside the program, with the fonts it brings along where the system
// may lack faces for names in some scripts (the Windows program has one).
std::filesystem::path bundled_fonts_dir();

namespace test_hooks {
// Looks up the home folder and the program folder again (after a test changed HOME).
void reset_program_folders();
// Makes data_dir a given folder, so a test can take the data files away.
void set_data_dir(const std::filesystem::path& folder);
}  // namespace test_hooks

}  // namespace zensomat
