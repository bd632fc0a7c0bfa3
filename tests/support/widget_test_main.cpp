#include <QApplication>

#include <gtest/gtest.h>

#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "tests/support/temp_home.hpp"

int main(int argc, char** argv) {
    // Listing and running widget tests must never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef _WIN32
    // On Windows the offscreen platform knows the fonts of one folder only: there, those
    // the program brings along.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", zensomat::path_to_utf8(zensomat::bundled_fonts_dir()).c_str());
    }
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    zensomat::test::install_fresh_home_per_test();
    return RUN_ALL_TESTS();
}
