#include <gtest/gtest.h>

#include "tests/support/temp_home.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    zensomat::test::install_fresh_home_per_test();
    return RUN_ALL_TESTS();
}
