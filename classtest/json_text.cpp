#include "classtest/json_text.hpp"

#include <rapidjson/error/error.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "common/errors.hpp"
#include "common/number_text.hpp"
#include "common/unicode.hpp"

namespace zensomat::json {

namespace {

// Deeper than `max_depth` arrays and objects, strings skipped.
bool nests_deeper_than(std::string_view text, int max_depth) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// "1", "-3": the only spelling of a grade that reads back as the same name.
std::optional<int> grade_number(std::string_view name) {
    std::string_view digits = name;
    const bool negative = digits.starts_with('-');
    if (negative) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0') ||
        (negative && digits == "0")) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<std::string> parse(std::string_view text, int max_depth,
                                 rapidjson::Document& document) {
    if (text.find('\0') != std::string_view::npos) {
        return "Sie enthält ein Nullzeichen";
    }
    if (nests_deeper_than(text, max_depth)) {
        return "Sie ist tiefer verschachtelt als jede Datei von Zensomat";
    }
    constexpr unsigned flags = rapidjson::kParseIterativeFlag |
                               rapidjson::kParseValidateEncodingFlag |
                               rapidjson::kParseFullPrecisionFlag;
    document.Parse<flags>(text.data(), text.size());
    if (document.HasParseError()) {
        return "Kein gültiges JSON (bei Byte " + std::to_string(document.GetErrorOffset()) + ")";
    }
    return std::nullopt;
}

void append_string(std::string& out, std::string_view text) {
    if (!is_valid_utf8(text)) {
        throw Error("Ein Text enthält ungültige Zeichen und kann nicht gespeichert werden.");
    }
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void append_number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        throw Error("Der Wert „" + number_text(value) +
                    "“ ist keine endliche Zahl und kann nicht gespeichert werden.");
    }
    out += number_text(value);
}

void append_percentages(std::string& out, const PercentageKey& key) {
    out += '{';
    bool first = true;
    for (const auto& [grade, percent] : key) {
        out += first ? "" : ", ";
        first = false;
        append_string(out, std::to_string(grade));
        out += ": ";
        append_number(out, percent);
    }
    out += '}';
}

void append_limits(std::string& out, const ErrorLimits& limits) {
    out += '[';
    for (std::size_t i = 0; i < limits.size(); ++i) {
        out += i == 0 ? "[" : ", [";
        append_string(out, limits[i].grade);
        out += ", ";
        append_number(out, limits[i].max_errors);
        out += ']';
    }
    out += ']';
}

std::optional<PercentageKey> read_percentages(const rapidjson::Value& value) {
    if (!value.IsObject()) {
        return std::nullopt;
    }
    PercentageKey key;
    for (const auto& entry : value.GetObject()) {
        const std::optional<int> grade = grade_number(
            std::string_view(entry.name.GetString(), entry.name.GetStringLength()));
        const std::optional<double> percent = number_of(&entry.value);
        if (!grade || !percent || !key.emplace(*grade, *percent).second) {
            return std::nullopt;
        }
    }
    return key;
}

std::optional<ErrorLimits> read_limits(const rapidjson::Value& value) {
    if (!value.IsArray()) {
        return std::nullopt;
    }
    ErrorLimits limits;
    limits.reserve(value.Size());
    for (const auto& pair : value.GetArray()) {
        if (!pair.IsArray() || pair.Size() != 2) {
            return std::nullopt;
        }
        std::optional<std::string> grade = string_of(&pair[0]);
        const std::optional<double> max_errors = number_of(&pair[1]);
        if (!grade || !max_errors) {
            return std::nullopt;
        }
        limits.push_back({std::move(*grade), *max_errors});
    }
    return limits;
}

const rapidjson::Value* member(const rapidjson::Value& object, std::string_view name) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(
        rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
    return found == object.MemberEnd() ? nullptr : &found->value;
}

std::optional<std::string> string_of(const rapidjson::Value* value) {
    if (!value || !value->IsString()) {
        return std::nullopt;
    }
    return std::string(value->GetString(), value->GetStringLength());
}

std::optional<double> number_of(const rapidjson::Value* value) {
    if (!value || !value->IsNumber() || !std::isfinite(value->GetDouble())) {
        return std::nullopt;
    }
    return value->GetDouble();
}

}  // namespace zensomat::json
