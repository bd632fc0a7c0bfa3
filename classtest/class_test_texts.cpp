#include "classtest/class_test_texts.hpp"

#include "common/unicode.hpp"

namespace zensomat {

bool is_too_long(std::string_view text) {
    // A code point takes at least one byte.
    return text.size() > MAX_TEXT_LENGTH && count_code_points(text) > MAX_TEXT_LENGTH;
}

}  // namespace zensomat
