#include "classtest/json_text.hpp"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common/decimal_input.hpp"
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

// Builds the tree while RapidJSON reads; the parser is iterative, and so is this.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    explicit TreeBuilder(Value& root) : root_(root) {}

    bool Null() { return add(Value{}) != nullptr; }
    bool Bool(bool value) {
        Value added;
        added.kind = value ? Value::Kind::True : Value::Kind::False;
        return add(std::move(added)) != nullptr;
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return add_text(Value::Kind::Number, text, length);
    }
    // RapidJSON lets an escaped lone low surrogate ("\udf33") through as bytes that are no
    // UTF-8; such a text could never be written again.
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return is_valid_utf8({text, length}) && add_text(Value::Kind::String, text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        key_.assign(text, length);
        return is_valid_utf8(key_);
    }
    bool StartObject() { return open(Value::Kind::Object); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() { return open(Value::Kind::Array); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    // Where the value went. Only the open containers are held by pointer, and a value is
    // only ever added to the innermost one, so no pointer held is moved by it.
    Value* add(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Value& parent = *open_.back();
        if (parent.kind == Value::Kind::Object) {
            parent.names.push_back(std::move(key_));
        }
        parent.items.push_back(std::move(value));
        return &parent.items.back();
    }
    bool add_text(Value::Kind kind, const char* text, rapidjson::SizeType length) {
        Value added;
        added.kind = kind;
        added.text.assign(text, length);
        return add(std::move(added)) != nullptr;
    }
    bool open(Value::Kind kind) {
        Value added;
        added.kind = kind;
        open_.push_back(add(std::move(added)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Value& root_;
    std::vector<Value*> open_;
    std::string key_;
};

}  // namespace

const Value* Value::member(std::string_view name) const {
    if (kind != Kind::Object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return &items[i];
        }
    }
    return nullptr;
}

std::optional<std::string> parse(std::string_view text, int max_depth, Value& root) {
    if (text.find('\0') != std::string_view::npos) {
        return "Sie enthält ein Nullzeichen";
    }
    if (nests_deeper_than(text, max_depth)) {
        return "Sie ist tiefer verschachtelt als jede Datei von Zensomat";
    }
    // Numbers as their literal: RapidJSON's own exact reading of doubles stumbles over
    // literals such as "-0e-300".
    constexpr unsigned flags = rapidjson::kParseIterativeFlag |
                               rapidjson::kParseValidateEncodingFlag |
                               rapidjson::kParseNumbersAsStringsFlag;
    root = Value{};
    TreeBuilder builder(root);
    rapidjson::Reader reader;
    rapidjson::MemoryStream stream(text.data(), text.size());
    const rapidjson::ParseResult result = reader.Parse<flags>(stream, builder);
    if (result.IsError()) {
        return "Kein gültiges JSON (bei Byte " + std::to_string(result.Offset()) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> string_of(const Value* value) {
    if (!value || value->kind != Value::Kind::String) {
        return std::nullopt;
    }
    return value->text;
}

std::optional<double> number_of(const Value* value) {
    if (!value || value->kind != Value::Kind::Number) {
        return std::nullopt;
    }
    try {
        return parse_float_literal(value->text);
    } catch (const Error&) {
        return std::nullopt;  // too large for a double
    }
}

std::optional<long long> integer_of(const Value* value) {
    if (!value || value->kind != Value::Kind::Number ||
        value->text.find_first_of(".eE") != std::string::npos) {
        return std::nullopt;
    }
    long long number = 0;
    const char* end = value->text.data() + value->text.size();
    const auto [ptr, error] = std::from_chars(value->text.data(), end, number);
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return number;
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

std::optional<PercentageKey> read_percentages(const Value* value) {
    if (!value || value->kind != Value::Kind::Object) {
        return std::nullopt;
    }
    PercentageKey key;
    for (std::size_t i = 0; i < value->names.size(); ++i) {
        const std::optional<int> grade = grade_number(value->names[i]);
        const std::optional<double> percent = number_of(&value->items[i]);
        if (!grade || !percent || !key.emplace(*grade, *percent).second) {
            return std::nullopt;
        }
    }
    return key;
}

std::optional<ErrorLimits> read_limits(const Value* value) {
    if (!value || value->kind != Value::Kind::Array) {
        return std::nullopt;
    }
    ErrorLimits limits;
    limits.reserve(value->items.size());
    for (const Value& pair : value->items) {
        if (pair.kind != Value::Kind::Array || pair.items.size() != 2) {
            return std::nullopt;
        }
        std::optional<std::string> grade = string_of(&pair.items[0]);
        const std::optional<double> max_errors = number_of(&pair.items[1]);
        if (!grade || !max_errors) {
            return std::nullopt;
        }
        limits.push_back({std::move(*grade), *max_errors});
    }
    return limits;
}

}  // namespace zensomat::json
