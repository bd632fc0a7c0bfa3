#include "tests/support/special_files.hpp"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zensomat::test {

std::vector<std::filesystem::path> make_special_files(
    [[maybe_unused]] const std::filesystem::path& folder,
    [[maybe_unused]] const std::string& ending) {
    std::vector<std::filesystem::path> made;
#ifndef _WIN32
    const std::filesystem::path pipe = folder / ("pipe" + ending);
    EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0) << pipe;
    made.push_back(pipe);
    if (std::filesystem::exists("/dev/zero")) {
        const std::filesystem::path endless = folder / ("endless" + ending);
        std::filesystem::create_symlink("/dev/zero", endless);
        made.push_back(endless);
    }
#endif
    return made;
}

}  // namespace zensomat::test
