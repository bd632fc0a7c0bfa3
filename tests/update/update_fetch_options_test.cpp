#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "update/update_fetch.hpp"
#include "zensomat/build_settings.hpp"

namespace zensomat {
namespace {

TEST(FetchOptions, defaults_askTheUpdateHostWithFiveSecondLimit) {
    const FetchOptions options = default_fetch_options();
    EXPECT_EQ(options.url, std::string("https://") + build_settings::UPDATE_HOST +
                               "/files/downloads/update.txt");
    EXPECT_EQ(options.url, update_url());
    EXPECT_EQ(options.timeout_seconds, 5);
    EXPECT_EQ(options.ca_bundle, shipped_ca_bundle(data_dir()));
}

TEST(FetchOptions, shippedBundle_usedOnlyWhenItIsAFile) {
    const std::filesystem::path folder = test::home() / "programm";
    const std::filesystem::path bundle = folder / CA_BUNDLE_FILE_NAME;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"bundle beside the program", [&] { test::write_file(bundle, "-----BEGIN"); }, bundle},
        {"no bundle", [&] { std::filesystem::create_directories(folder); }, {}},
        {"folder with the bundle's name", [&] { std::filesystem::create_directories(bundle); },
         {}},
        {"no program folder", [] {}, {}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder);
        c.prepare();
        EXPECT_EQ(shipped_ca_bundle(folder), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zensomat
