#include "grading/percentage_key_file.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/program_folders.hpp"
#include "grading/json_key_file.hpp"

namespace zensomat {

namespace {

// Python-style whole number: optional blanks and sign, digits with single underscores.
bool parse_grade_number(std::string_view text, int& grade) {
    std::size_t begin = text.find_first_not_of(" \t\n\r\f\v");
    std::size_t end = text.find_last_not_of(" \t\n\r\f\v");
    if (begin == std::string_view::npos) {
        return false;
    }
    text = text.substr(begin, end - begin + 1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    long long value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '_' && i > 0 && i + 1 < text.size() && text[i - 1] != '_' &&
            text[i + 1] >= '0' && text[i + 1] <= '9') {
            continue;
        }
        if (c < '0' || c > '9') {
            return false;
        }
        value = std::min(value * 10 + (c - '0'), 1LL << 40);
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return false;  // far away from any grade; such a key cannot be valid anyway
    }
    grade = static_cast<int>(value);
    return true;
}

}  // namespace

std::filesystem::path percentage_key_file() { return config_dir() / "noten_schluessel.json"; }

PercentageKey load_percentage_key() {
    const auto members = read_key_file(percentage_key_file());
    if (!members) {
        return default_percentage_key();
    }
    PercentageKey key;
    for (const auto& member : *members) {
        int grade = 0;
        if (!parse_grade_number(member.name, grade)) {
            return default_percentage_key();
        }
        key[grade] = member.value;
    }
    return is_strictly_falling(key) ? key : default_percentage_key();
}

void save_percentage_key(const PercentageKey& key) {
    std::vector<KeyFileMember> members;
    for (const auto& [grade, percent] : key) {
        members.push_back({std::to_string(grade), percent});
    }
    write_key_file(percentage_key_file(), members);
}

}  // namespace zensomat
