#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"
#include "update/update_fetch.hpp"

namespace zensomat {
namespace {

TEST(FetchOptions, defaults_askTheUpdateHostWithFiveSecondLimitForAMegabyteAtMost) {
    const FetchOptions options = default_fetch_options();
    EXPECT_EQ(options.url, "https://" ZENSOMAT_TEST_UPDATE_HOST "/files/downloads/update.txt");
    EXPECT_EQ(update_url(), options.url);
    EXPECT_EQ(options.timeout_seconds, 5);
    EXPECT_EQ(options.max_body_bytes, 1'048'576u);
    EXPECT_EQ(options.cancel, nullptr);
}

TEST(FetchOptions, defaults_trustTheBundleBesideTheProgramOnlyWhenItIsThere) {
    const std::filesystem::path folder = test::home() / "programm";
    std::filesystem::create_directories(folder);
    test_hooks::set_data_dir(folder);
    EXPECT_EQ(default_fetch_options().ca_bundle, std::filesystem::path());
    test::write_file(folder / "cacert.pem", "-----BEGIN");
    EXPECT_EQ(default_fetch_options().ca_bundle, folder / "cacert.pem");
}

TEST(FetchOptions, shippedBundle_usedOnlyWhenItIsAFile) {
    const std::filesystem::path folder = test::home() / "programm";
    const std::filesystem::path bundle = folder / "cacert.pem";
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
