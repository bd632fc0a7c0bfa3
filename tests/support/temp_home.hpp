#pragma once

#include <filesystem>
#include <string>

namespace zensomat::test {

// The home folder of the running test: fresh and empty at the start of every test.
const std::filesystem::path& home();

// Writes `bytes` to `path`, creating its folder; for fixtures made inside a test.
void write_file(const std::filesystem::path& path, const std::string& bytes);
std::string read_file(const std::filesystem::path& path);

// `text` with each "\n" turned into the line end this system writes in text files, so
// that expected file contents read as the program writes them everywhere.
std::string lf(const std::string& text);

// Installs the per-test home folder, clock and write-failure reset (called from main).
void install_fresh_home_per_test();

}  // namespace zensomat::test
