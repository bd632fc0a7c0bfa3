#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/ini_file.hpp"

namespace zensomat {

// The program's settings, kept in config.ini in config_dir: the folders that the result
// files go to and the default rule for weak class tests. Loaded once at start and handed by
// reference to whatever reads them; only the storage locations dialog changes the folders,
// only the class test window the rule.
class Settings {
public:
    // Both folders at config_dir, held in memory only until set_folders saves them.
    Settings();
    // These folders, held in memory only until set_folders saves them.
    Settings(std::string csv_folder, std::string pdf_folder);

    // The defaults, merged with config.ini when it exists; a folder value that cannot name a
    // folder (is_usable_folder) is repaired in memory, and sections of other programs or
    // versions are kept. A missing config.ini is written with the defaults; when that fails,
    // Error leaves (the program cannot start). An unreadable config.ini leaves the defaults
    // in force and stays untouched.
    static Settings load();

    // config.ini in config_dir.
    static std::filesystem::path file();

    // The folder values as they stand in the settings ("/home/anna/Noten").
    std::string csv_folder() const;
    std::string pdf_folder() const;

    // Replaces config.ini with the new folders in one step. When that fails, the settings
    // keep their old folders, config.ini stays as it was, and Error leaves.
    void set_folders(std::string csv_folder, std::string pdf_folder);

    // The default rule for weak class tests as config.ini holds it ("keine", "drittel", "30",
    // "eigene:25.0"); "keine" when it holds none. classtest/ reads and writes its meaning.
    std::string weak_test_rule() const;
    // Saves the rule like set_folders. config.ini gets its section "klassenarbeit" only
    // now: a file of a teacher who never chose a default stays byte for byte as it was.
    void set_weak_test_rule(std::string rule);

    bool operator==(const Settings&) const = default;

private:
    void save() const;

    IniTable table_;
};

// Whether a folder value can name a folder at all: it is not empty and no longer than any
// path that a system opens (4096 bytes). Any other value stands for config_dir.
bool is_usable_folder(std::string_view value);

}  // namespace zensomat
