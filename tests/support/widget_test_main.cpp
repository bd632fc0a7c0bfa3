#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/temp_home.hpp"

int main(int argc, char** argv) {
    // Listing and running widget tests must never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zensomat::test::install_fresh_home_per_test();
    return RUN_ALL_TESTS();
}
