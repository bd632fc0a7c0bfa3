#include "grading/json_key_file.hpp"

#include <rapidjson/error/error.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdio>
#include <string_view>

#include "common/atomic_file.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/number_text.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

// Collects the members of a flat top-level object. Returning false stops the parser,
// which then reports an error: every shape other than {name: scalar, …} is refused.
class MemberCollector : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MemberCollector> {
public:
    std::vector<KeyFileMember> members;

    bool Default() { return false; }  // null, nested arrays and objects

    bool StartObject() { return depth_++ == 0; }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        name_.assign(text, length);
        return true;
    }
    bool Bool(bool value) { return add(value ? 1.0 : 0.0); }
    // Numbers come as their text, so that one reader decides for numbers and strings
    // alike; it refuses a literal too large for a double ("1e999").
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return convert(std::string_view(text, length));
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return convert(std::string_view(text, length));
    }

private:
    int depth_ = 0;
    std::string name_;

    bool convert(std::string_view literal) {
        try {
            return add(parse_float_literal(literal));
        } catch (const Error&) {
            return false;
        }
    }

    bool add(double value) {
        if (depth_ != 1) {
            return false;  // a scalar as the whole document
        }
        for (auto& member : members) {
            if (member.name == name_) {
                member.value = value;
                return true;
            }
        }
        members.push_back({name_, value});
        return true;
    }
};

void append_escaped_name(std::string& out, std::string_view name) {
    out += '"';
    std::size_t pos = 0;
    char buffer[16];
    while (pos < name.size()) {
        const char32_t cp = next_code_point(name, pos);
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (cp < 0x20 || (cp > 0x7E && cp < 0x10000)) {
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(cp));
                    out += buffer;
                } else if (cp >= 0x10000) {
                    const char32_t v = cp - 0x10000;
                    std::snprintf(buffer, sizeof buffer, "\\u%04x\\u%04x",
                                  static_cast<unsigned>(0xD800 + (v >> 10)),
                                  static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
                    out += buffer;
                } else {
                    out += static_cast<char>(cp);
                }
        }
    }
    out += '"';
}

}  // namespace

std::optional<std::vector<KeyFileMember>> parse_key_file(const std::string& text) {
    if (text.size() > MAX_KEY_FILE_SIZE || text.starts_with("\xEF\xBB\xBF") ||
        !is_valid_utf8(text)) {
        return std::nullopt;
    }
    MemberCollector collector;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    // Without kParseNanAndInfFlag the words NaN and Infinity are no JSON: a key that
    // holds them cannot grade, so the file counts as damaged.
    constexpr unsigned flags = rapidjson::kParseIterativeFlag |
                               rapidjson::kParseNumbersAsStringsFlag |
                               rapidjson::kParseValidateEncodingFlag;
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, collector);
    // A NUL inside the text would end the stream early and hide what follows it.
    if (result.IsError() || text.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return std::move(collector.members);
}

std::optional<std::vector<KeyFileMember>> read_key_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    try {
        return parse_key_file(read_whole_file(file));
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
    if (members.empty()) {
        return "{}";
    }
    std::string out = "{";
    out += TEXT_LINE_END;
    for (std::size_t i = 0; i < members.size(); ++i) {
        out += "  ";
        append_escaped_name(out, members[i].name);
        out += ": ";
        out += number_text(members[i].value);
        if (i + 1 < members.size()) {
            out += ',';
        }
        out += TEXT_LINE_END;
    }
    out += '}';
    return out;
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
