#pragma once

#include <filesystem>
#include <string>

namespace zensomat {

// changelog.txt read whole as UTF-8, its line ends (CR LF, CR, LF) all made LF; throws
// Error when it cannot be read or is not UTF-8.
std::string read_changelog(const std::filesystem::path& file);

}  // namespace zensomat
