#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "storage/settings.hpp"
#include "tests/support/temp_home.hpp"

namespace zensomat {

// Both result logs in a CSV folder of the test's own, written at a fixed moment
// (07.03.2025 14:05:03).
class ResultLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_clock([] { return TimeStamp{2025, 3, 7, 14, 5, 3}; });
        settings = Settings(path_to_utf8(csv_dir()), path_to_utf8(csv_dir()));
    }
    static std::filesystem::path csv_dir() { return test::home() / "Noten"; }
    static std::filesystem::path points_log() { return csv_dir() / "noten_export.csv"; }
    static std::filesystem::path dictation_log() { return csv_dir() / "diktat_export.csv"; }

    Settings settings;
};

}  // namespace zensomat
