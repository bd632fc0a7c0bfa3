#include "common/json.hpp"

#include <rapidjson/error/error.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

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

void append_escape(std::string& out, char32_t code_point) {
    if (code_point >= 0x10000) {
        const char32_t above = code_point - 0x10000;
        append_escape(out, 0xD800 + (above >> 10));
        append_escape(out, 0xDC00 + (above & 0x3FF));
        return;
    }
    constexpr std::string_view hex_digits = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += hex_digits[(code_point >> shift) & 0xF];
    }
}

void append_quoted(std::string& out, std::string_view text, NonAscii non_ascii) {
    if (!is_valid_utf8(text)) {
        throw Error("Ein Text enthält ungültige Zeichen und kann nicht gespeichert werden.");
    }
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t code_point = next_code_point(text, pos);
        switch (code_point) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (code_point < 0x20 || (non_ascii == NonAscii::Escaped && code_point >= 0x7F)) {
                    append_escape(out, code_point);
                } else {
                    out += text.substr(start, pos - start);
                }
        }
    }
    out += '"';
}

// One step down a tree: a member by its name, or an array's item by its index.
struct Step {
    const std::string* name = nullptr;
    std::size_t index = 0;
};

// Depth first in the file's order, where a name comes before the value that follows it;
// `path` ends up holding the steps to the first repeated name. The depth is that of a parsed
// tree, which parse() keeps to its limit.
bool find_repeated_name(const Value& value, std::vector<Step>& path) {
    if (value.kind == Value::Kind::Array) {
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            path.push_back({nullptr, i});
            if (find_repeated_name(value.items[i], path)) {
                return true;
            }
            path.pop_back();
        }
    } else if (value.kind == Value::Kind::Object) {
        // A file's objects are small, but one that is not must not take quadratic time.
        constexpr std::size_t SMALL = 16;
        std::unordered_set<std::string_view> seen;
        const auto repeats = [&](std::size_t i) {
            if (value.names.size() <= SMALL) {
                const auto before = value.names.begin() + static_cast<std::ptrdiff_t>(i);
                return std::find(value.names.begin(), before, value.names[i]) != before;
            }
            return !seen.insert(value.names[i]).second;
        };
        for (std::size_t i = 0; i < value.names.size(); ++i) {
            path.push_back({&value.names[i], 0});
            if (repeats(i) || find_repeated_name(value.items[i], path)) {
                return true;
            }
            path.pop_back();
        }
    }
    return false;
}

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
    // literals such as "-0e-300". Without kParseNanAndInfFlag NaN and Infinity are no JSON.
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

std::optional<std::string> repeated_name(const Value& value) {
    std::vector<Step> path;
    if (!find_repeated_name(value, path)) {
        return std::nullopt;
    }
    std::string text;
    for (const Step& step : path) {
        if (step.name) {
            text += (text.empty() ? "" : ".") + *step.name;
        } else {
            text += "[" + std::to_string(step.index) + "]";
        }
    }
    return text;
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

Writer::Writer(NonAscii non_ascii, std::string_view line_end)
    : non_ascii_(non_ascii), line_end_(line_end) {}

void Writer::separate() {
    if (after_name_) {
        after_name_ = false;
        return;
    }
    if (open_.empty()) {
        return;
    }
    Open& innermost = open_.back();
    if (innermost.layout == Layout::OneLine) {
        out_ += innermost.empty ? "" : ", ";
    } else {
        out_ += innermost.empty ? "" : ",";
        out_ += line_end_;
        out_.append(2 * open_.size(), ' ');
    }
    innermost.empty = false;
}

void Writer::begin(char opening, char closing, Layout layout) {
    separate();
    if (!open_.empty() && open_.back().layout == Layout::OneLine) {
        layout = Layout::OneLine;
    }
    out_ += opening;
    open_.push_back({closing, layout});
}

void Writer::begin_object(Layout layout) { begin('{', '}', layout); }

void Writer::begin_array(Layout layout) { begin('[', ']', layout); }

void Writer::end() {
    const Open closed = open_.back();
    open_.pop_back();
    if (closed.layout == Layout::Lines && !closed.empty) {
        out_ += line_end_;
        out_.append(2 * open_.size(), ' ');
    }
    out_ += closed.closing;
}

Writer& Writer::name(std::string_view name) {
    separate();
    append_quoted(out_, name, non_ascii_);
    out_ += ": ";
    after_name_ = true;
    return *this;
}

void Writer::string(std::string_view text) {
    separate();
    append_quoted(out_, text, non_ascii_);
}

void Writer::number(double value) {
    if (!std::isfinite(value)) {
        throw Error("Der Wert „" + number_text(value) +
                    "“ ist keine endliche Zahl und kann nicht gespeichert werden.");
    }
    separate();
    out_ += number_text(value);
}

void Writer::integer(long long value) {
    separate();
    out_ += std::to_string(value);
}

void Writer::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void Writer::null() {
    separate();
    out_ += "null";
}

}  // namespace zensomat::json
