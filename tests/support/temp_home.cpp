#include "tests/support/temp_home.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/time_stamp.hpp"

namespace zensomat::test {

namespace {

std::filesystem::path current_home;

std::filesystem::path make_unique_folder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("zensomat-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            return candidate;
        }
    }
    throw std::runtime_error("no temporary folder could be created");
}

class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        current_home = make_unique_folder();
#ifdef _WIN32
        _wputenv_s(L"USERPROFILE", current_home.c_str());
#else
        setenv("HOME", current_home.c_str(), 1);
#endif
        zensomat::test_hooks::reset_program_folders();
        set_clock({});
        zensomat::test_hooks::clear_write_failures();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        set_clock({});
        zensomat::test_hooks::clear_write_failures();
        std::error_code ignored;
        std::filesystem::remove_all(current_home, ignored);
    }
};

}  // namespace

const std::filesystem::path& home() { return current_home; }

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write fixture " + path.string());
    }
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string lf(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '\n' ? std::string(TEXT_LINE_END) : std::string(1, c);
    }
    return out;
}

void install_fresh_home_per_test() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
}

}  // namespace zensomat::test
