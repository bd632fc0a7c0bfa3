#include "grading/json_key_file.hpp"

#include <algorithm>
#include <cmath>

#include "common/atomic_file.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/json.hpp"
#include "common/number_text.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"

namespace zensomat {

namespace {

// Numbers come as their text, so that one reader decides for numbers and strings alike;
// it refuses a literal too large for a double.
std::optional<double> member_value(const json::Value& value) {
    switch (value.kind) {
        case json::Value::Kind::True: return 1.0;
        case json::Value::Kind::False: return 0.0;
        case json::Value::Kind::Number:
        case json::Value::Kind::String:
            try {
                return parse_float_literal(value.text);
            } catch (const Error&) {
                return std::nullopt;
            }
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<std::vector<KeyFileMember>> parse_key_file(const std::string& text) {
    if (text.size() > MAX_KEY_FILE_SIZE || text.starts_with("\xEF\xBB\xBF")) {
        return std::nullopt;
    }
    // A key is a flat object: nesting one level deeper already makes the file damaged.
    json::Value root;
    if (json::parse(text, 1, root) || root.kind != json::Value::Kind::Object) {
        return std::nullopt;
    }
    std::vector<KeyFileMember> members;
    for (std::size_t i = 0; i < root.names.size(); ++i) {
        const std::optional<double> value = member_value(root.items[i]);
        if (!value) {
            return std::nullopt;
        }
        const auto same = std::find_if(members.begin(), members.end(), [&](const auto& member) {
            return member.name == root.names[i];
        });
        if (same != members.end()) {
            same->value = *value;
        } else {
            members.push_back({root.names[i], *value});
        }
    }
    return members;
}

std::optional<std::vector<KeyFileMember>> read_key_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    try {
        return parse_key_file(read_whole_file(file, MAX_KEY_FILE_SIZE));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::string key_file_text(const std::vector<KeyFileMember>& members) {
    for (const auto& member : members) {
        // The reader refuses such a file; writing it would quietly bring back the
        // defaults at the next start.
        if (!std::isfinite(member.value)) {
            throw Error("Der Wert „" + number_text(member.value) + "“ für „" + member.name +
                        "“ ist keine endliche Zahl und wird nicht gespeichert.");
        }
    }
    json::Writer writer(json::NonAscii::Escaped, TEXT_LINE_END);
    writer.begin_object(json::Layout::Lines);
    for (const auto& member : members) {
        writer.name(member.name).number(member.value);
    }
    writer.end();
    return writer.take();
}

void write_key_file(const std::filesystem::path& file, const std::vector<KeyFileMember>& members) {
    const std::string text = key_file_text(members);
    // A file the loader would refuse must never be written: the next start would
    // silently fall back to the defaults.
    if (text.size() > MAX_KEY_FILE_SIZE) {
        throw Error("Die Datei " + quoted_path(file) +
                    " würde zu groß und wird deshalb nicht gespeichert.");
    }
    create_config_dir();
    write_file_atomically(file, text);
}

}  // namespace zensomat
