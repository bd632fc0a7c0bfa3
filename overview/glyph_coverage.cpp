#include "overview/glyph_coverage.hpp"

#include <cstdint>
#include <exception>
#include <string>

#include "common/file_io.hpp"

namespace zensomat {

namespace {

// Above the largest fonts of the systems' font packages; a larger file is not read.
constexpr std::size_t MAX_FONT_FILE_SIZE = 64 << 20;

// Big-endian reads that answer nullopt past the end, so that a cut or damaged file is
// only "no font" and never a read out of bounds.
class FontBytes {
public:
    explicit FontBytes(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint16_t> u16(std::size_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < 2) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
    }

    std::optional<std::uint32_t> u32(std::size_t at) const {
        const auto high = u16(at);
        const auto low = u16(at + 2);
        if (!high || !low) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(*high) << 16 | *low;
    }

    std::string_view tag(std::size_t at) const {
        return at <= bytes_.size() && bytes_.size() - at >= 4 ? bytes_.substr(at, 4)
                                                                 : std::string_view();
    }

private:
    unsigned byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }

    std::string_view bytes_;
};

std::optional<std::size_t> table_offset(const FontBytes& font, std::string_view wanted) {
    const auto count = font.u16(4);
    if (!count) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (font.tag(record) == wanted) {
            const auto offset = font.u32(record + 8);
            return offset ? std::optional<std::size_t>(*offset) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> windows_unicode_map(const FontBytes& font, std::size_t cmap) {
    const auto count = font.u16(cmap + 2);
    if (!count) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        const auto platform = font.u16(record);
        const auto encoding = font.u16(record + 2);
        const auto offset = font.u32(record + 4);
        if (platform == 3 && encoding == 1 && offset && font.u16(cmap + *offset) == 4) {
            return cmap + *offset;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<GlyphCoverage> GlyphCoverage::of_font(std::string_view font_bytes) {
    const FontBytes font(font_bytes);
    const auto cmap = table_offset(font, "cmap");
    const auto map = cmap ? windows_unicode_map(font, *cmap) : std::nullopt;
    const auto segments_twice = map ? font.u16(*map + 6) : std::nullopt;
    if (!segments_twice) {
        return std::nullopt;
    }
    // Four parallel arrays of one entry per segment: end codes, (a pad,) start codes,
    // deltas and range offsets; a range offset counts in bytes from where it stands.
    const std::size_t ends = *map + 14;
    const std::size_t starts = ends + *segments_twice + 2;
    const std::size_t deltas = starts + *segments_twice;
    const std::size_t range_offsets = deltas + *segments_twice;
    GlyphCoverage coverage;
    for (std::size_t segment = 0; segment < *segments_twice / 2u; ++segment) {
        const auto end = font.u16(ends + 2 * segment);
        const auto start = font.u16(starts + 2 * segment);
        const auto delta = font.u16(deltas + 2 * segment);
        const std::size_t range_offset_at = range_offsets + 2 * segment;
        const auto range_offset = font.u16(range_offset_at);
        if (!end || !start || !delta || !range_offset) {
            return std::nullopt;
        }
        for (std::uint32_t code = *start; code <= *end && code < 0xFFFF; ++code) {
            std::uint16_t glyph = 0;
            if (*range_offset == 0) {
                glyph = static_cast<std::uint16_t>(code + *delta);
            } else {
                const auto listed =
                    font.u16(range_offset_at + *range_offset + 2 * (code - *start));
                if (!listed) {
                    return std::nullopt;
                }
                glyph = *listed == 0 ? 0 : static_cast<std::uint16_t>(*listed + *delta);
            }
            if (glyph != 0) {
                coverage.glyphs_.set(code);
            }
        }
    }
    return coverage;
}

std::optional<GlyphCoverage> GlyphCoverage::of_font_file(const std::filesystem::path& file) {
    std::string bytes;
    try {
        bytes = read_whole_file(file, MAX_FONT_FILE_SIZE);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return of_font(bytes);
}

}  // namespace zensomat
