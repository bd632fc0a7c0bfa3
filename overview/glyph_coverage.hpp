#pragma once

#include <bitset>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zensomat {

// The characters of the Basic Multilingual Plane for which a TrueType font has a glyph,
// as its Windows Unicode character map (platform 3, encoding 1, format 4) gives them.
// That is the map through which libharu finds the glyphs of a text, and libharu draws
// nothing beyond that plane.
class GlyphCoverage {
public:
    // nullopt when the bytes are no TrueType font with such a map.
    static std::optional<GlyphCoverage> of_font(std::string_view font_bytes);
    // nullopt also when the file cannot be read.
    static std::optional<GlyphCoverage> of_font_file(const std::filesystem::path& file);

    bool has(char32_t code_point) const {
        return code_point < PLANE_SIZE && glyphs_[code_point];
    }

private:
    static constexpr char32_t PLANE_SIZE = 0x10000;
    std::bitset<PLANE_SIZE> glyphs_;
};

}  // namespace zensomat
