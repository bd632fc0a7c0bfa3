#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_home.hpp"
#include "ui/start/bundled_fonts.hpp"

using namespace zensomat;

namespace {

// A font file that the test can bring along; the machine that runs the tests has it.
const std::filesystem::path SOME_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

TEST(BundledFonts, everyFontFileOfTheFolderIsAddedAndOtherFilesArePassedOver) {
    if (!std::filesystem::exists(SOME_FONT)) {
        GTEST_SKIP() << "no DejaVu Sans Bold on this system";
    }
    const std::filesystem::path folder = test::home() / "fonts";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(SOME_FONT, folder / "Upper.TTF");
    test::write_file(folder / "broken.ttf", "no font at all");
    test::write_file(folder / "LIESMICH.txt", "Schriften für alle Namen");

    EXPECT_EQ(add_bundled_fonts(folder), QStringList{QStringLiteral("DejaVu Sans")});
}

TEST(BundledFonts, aMissingFolderAddsNothing) {
    EXPECT_TRUE(add_bundled_fonts(test::home() / "nowhere").isEmpty());
}
