#include "classtest/class_test_texts.hpp"

#include "common/unicode.hpp"

namespace zensomat {

bool is_too_long(std::string_view text) {
    // A code point takes at least one byte.
    return text.size() > MAX_TEXT_LENGTH && count_code_points(text) > MAX_TEXT_LENGTH;
}

bool is_direction_override(char32_t code_point) {
    return (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

std::string without_direction_overrides(std::string name) {
    // In UTF-8 each of them begins with the byte E2, as everything from U+2000 to U+2FFF does.
    if (name.find('\xE2') == std::string::npos) {
        return name;
    }
    std::string kept;
    kept.reserve(name.size());
    std::size_t pos = 0;
    while (pos < name.size()) {
        const std::size_t start = pos;
        if (!is_direction_override(next_code_point(name, pos))) {
            kept.append(name, start, pos - start);
        }
    }
    return kept;
}

}  // namespace zensomat
