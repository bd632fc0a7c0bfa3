#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "tests/support/finished_within.hpp"
#include "tests/support/special_files.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {
namespace {

// What reading `path` gives, or the text of its failure; a read that waits or reads on
// for seconds is a failure too.
std::string outcome_of_reading(const std::filesystem::path& path, std::size_t limit) {
    return test::finished_within(std::chrono::seconds(5),
                                 [path, limit]() -> std::string {
                                     try {
                                         return read_whole_file(path, limit);
                                     } catch (const std::exception& failure) {
                                         return failure.what();
                                     }
                                 })
        .value_or("(still reading after 5 s)");
}

std::string refusal(const std::filesystem::path& path, const std::string& why) {
    return "Die Datei „" + path_to_utf8(path) + "“ " + why + " und wird deshalb nicht gelesen.";
}

TEST(FileIo, readingRefusesWhatIsNoRegularFileAtOnce) {
    std::vector<std::filesystem::path> refused = test::make_special_files(test::home(), ".txt");
    refused.push_back(test::home());
    for (const auto& path : refused) {
        EXPECT_EQ(outcome_of_reading(path, 1 << 20), refusal(path, "ist keine gewöhnliche Datei"));
    }
}

TEST(FileIo, readingRefusesAFileLargerThanItsLimit) {
    const auto path = test::home() / "liste.txt";
    test::write_file(path, "0123456789");
    EXPECT_EQ(outcome_of_reading(path, 10), "0123456789");
    EXPECT_EQ(outcome_of_reading(path, 9), refusal(path, "ist zu groß"));
}

}  // namespace
}  // namespace zensomat
