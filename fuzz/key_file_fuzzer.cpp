// The key-file parser over any bytes: it never fails, gives members with distinct
// names and finite values, and whatever members it gives, written as a key file and
// parsed again, come back with the same names, order and values (zero with its sign).

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.hpp"
#include "grading/json_key_file.hpp"

namespace zensomat::fuzz {

namespace {

bool same_value(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

bool has_finite_values(const std::vector<KeyFileMember>& members) {
    for (const auto& member : members) {
        if (!std::isfinite(member.value)) {
            return false;
        }
    }
    return true;
}

bool same_members(const std::vector<KeyFileMember>& a, const std::vector<KeyFileMember>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || !same_value(a[i].value, b[i].value)) {
            return false;
        }
    }
    return true;
}

bool has_distinct_names(const std::vector<KeyFileMember>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            if (members[i].name == members[j].name) {
                return false;
            }
        }
    }
    return true;
}

bool is_ascii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

}  // namespace zensomat::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zensomat;
    using namespace zensomat::fuzz;
    const std::optional<std::vector<KeyFileMember>> members =
        parse_key_file(std::string(as_text(data, size)));
    if (!members) {
        return 0;
    }
    require(has_distinct_names(*members), "a repeated name is one member");
    require(has_finite_values(*members), "every value is finite");

    const std::string text = key_file_text(*members);
    require(is_ascii(text) && text.ends_with('}'),
            "the key file is ASCII and ends with its closing brace");
    if (text.size() > MAX_KEY_FILE_SIZE) {
        return 0;  // write_key_file refuses such a text instead of writing it
    }
    const std::optional<std::vector<KeyFileMember>> again = parse_key_file(text);
    require(again.has_value(), "a written key file parses");
    require(same_members(*again, *members), "written members parse back unchanged");
    return 0;
}
