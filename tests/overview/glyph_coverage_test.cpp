#include <gtest/gtest.h>

#include <string>

#include "common/file_io.hpp"
#include "overview/glyph_coverage.hpp"
#include "overview/hpdf_canvas.hpp"

namespace zensomat {
namespace {

TEST(GlyphCoverage, dejaVuSans_hasEuropeanLettersButNoCjkOrEmoji) {
    const auto file = installed_unicode_fonts().regular.front();
    if (!path_exists(file)) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const auto coverage = GlyphCoverage::of_font_file(file);
    ASSERT_TRUE(coverage);
    for (const char32_t present : {U'A', U'ş', U'ı', U'Ł', U'Č', U'Ε', U'λ', U'\u0308', U'•'}) {
        EXPECT_TRUE(coverage->has(present)) << static_cast<unsigned>(present);
    }
    for (const char32_t absent : {char32_t{0}, U'漢', U'\U0001F464', char32_t{0xFFFF}}) {
        EXPECT_FALSE(coverage->has(absent)) << static_cast<unsigned>(absent);
    }
}

TEST(GlyphCoverage, cutOrForeignBytes_areNoFont) {
    const auto file = installed_unicode_fonts().regular.front();
    if (!path_exists(file)) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    const std::string font = read_whole_file(file, 64 << 20);
    // DejaVu Sans keeps its character map after the first 48 kB.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{11}, std::size_t{200},
                                  std::size_t{48'000}, std::size_t{50'000}}) {
        EXPECT_FALSE(GlyphCoverage::of_font(std::string_view(font).substr(0, cut))) << cut;
    }
    EXPECT_FALSE(GlyphCoverage::of_font("%PDF-1.4 not a font at all"));
    EXPECT_FALSE(GlyphCoverage::of_font_file(file.parent_path() / "missing.ttf"));
}

}  // namespace
}  // namespace zensomat
