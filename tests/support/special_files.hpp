#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zensomat::test {

// What a hostile folder may hold in place of a file, made at `folder/<name><ending>`: a
// named pipe that no one writes to ("pipe") and a link to a device that never ends
// ("endless", to /dev/zero). Empty where the system has neither.
std::vector<std::filesystem::path> make_special_files(const std::filesystem::path& folder,
                                                      const std::string& ending);

}  // namespace zensomat::test
