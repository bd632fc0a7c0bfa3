#pragma once

#include <filesystem>

#include "grading/points.hpp"

namespace zensomat {

// noten_schluessel.json in config_dir.
std::filesystem::path percentage_key_file();

// The key from the key file when it holds a valid key, else a copy of the default.
// Never fails and reports nothing.
PercentageKey load_percentage_key();
// Replaces the key file; failures (folder or file not writable, a value that is not
// finite) reach the caller.
void save_percentage_key(const PercentageKey& key);

}  // namespace zensomat
