#include "classtest/test_key_json.hpp"

#include <limits>
#include <string>
#include <string_view>

namespace zensomat {

namespace {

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

void write_percentages(json::Writer& writer, const PercentageKey& key) {
    writer.begin_object(json::Layout::OneLine);
    for (const auto& [grade, percent] : key) {
        writer.name(std::to_string(grade)).number(percent);
    }
    writer.end();
}

void write_limits(json::Writer& writer, const ErrorLimits& limits) {
    writer.begin_array(json::Layout::OneLine);
    for (const ErrorLimit& limit : limits) {
        writer.begin_array(json::Layout::OneLine);
        writer.string(limit.grade);
        writer.number(limit.max_errors);
        writer.end();
    }
    writer.end();
}

std::optional<PercentageKey> read_percentages(const json::Value* value) {
    if (!value || value->kind != json::Value::Kind::Object) {
        return std::nullopt;
    }
    PercentageKey key;
    for (std::size_t i = 0; i < value->names.size(); ++i) {
        const std::optional<int> grade = grade_number(value->names[i]);
        const std::optional<double> percent = json::number_of(&value->items[i]);
        if (!grade || !percent || !key.emplace(*grade, *percent).second) {
            return std::nullopt;
        }
    }
    return key;
}

std::optional<ErrorLimits> read_limits(const json::Value* value) {
    if (!value || value->kind != json::Value::Kind::Array) {
        return std::nullopt;
    }
    ErrorLimits limits;
    limits.reserve(value->items.size());
    for (const json::Value& pair : value->items) {
        if (pair.kind != json::Value::Kind::Array || pair.items.size() != 2) {
            return std::nullopt;
        }
        std::optional<std::string> grade = json::string_of(&pair.items[0]);
        const std::optional<double> max_errors = json::number_of(&pair.items[1]);
        if (!grade || !max_errors) {
            return std::nullopt;
        }
        limits.push_back({std::move(*grade), *max_errors});
    }
    return limits;
}

}  // namespace zensomat
