#include "classtest/class_test_file.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "classtest/class_test_texts.hpp"
#include "classtest/test_key_json.hpp"
#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/json.hpp"
#include "common/platform.hpp"
#include "common/unicode.hpp"
#include "storage/result_files.hpp"

namespace zensomat {

namespace {

constexpr std::string_view FILE_TYPE = "zensomat-klassenarbeit";
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// The file nests four deep (the limits of the key); one more to spare.
constexpr int MAX_DEPTH = 5;
// The longest part of a new file's name that comes from the test's head, in code points.
constexpr std::size_t MAX_NAME_PART = 60;

[[noreturn]] void refuse_foreign() { throw Error("Die Datei ist keine Zensomat-Klassenarbeit."); }

[[noreturn]] void refuse_damaged(std::string_view detail) {
    throw Error("Die Datei ist beschädigt: " + std::string(detail) + ".");
}

[[noreturn]] void refuse_member(std::string_view where) {
    refuse_damaged("„" + std::string(where) + "“ fehlt oder ist ungültig");
}

const json::Value& object_member(const json::Value& object, std::string_view name,
                                 std::string_view where) {
    const json::Value* value = object.member(name);
    if (!value || value->kind != json::Value::Kind::Object) {
        refuse_member(where);
    }
    return *value;
}

std::string string_member(const json::Value& object, std::string_view name,
                          std::string_view where) {
    std::optional<std::string> text = json::string_of(object.member(name));
    if (!text) {
        refuse_member(where);
    }
    if (is_too_long(*text)) {
        refuse_damaged("„" + std::string(where) + "“ ist länger als " +
                       std::to_string(MAX_TEXT_LENGTH) + " Zeichen");
    }
    return std::move(*text);
}

double number_member(const json::Value& object, std::string_view name,
                     std::string_view where) {
    const std::optional<double> number = json::number_of(object.member(name));
    if (!number) {
        refuse_member(where);
    }
    return *number;
}

// Fixed-width digits at `from`; -1 when one is missing.
int digits_at(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool matches_layout(std::string_view text, std::string_view layout) {
    if (text.size() != layout.size()) {
        return false;
    }
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const bool digit = layout[i] == '9';
        if (digit ? (text[i] < '0' || text[i] > '9') : text[i] != layout[i]) {
            return false;
        }
    }
    return true;
}

std::string iso_date_text(const CalendarDate& date) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::optional<CalendarDate> parse_iso_date(std::string_view text) {
    if (!matches_layout(text, "9999-99-99")) {
        return std::nullopt;
    }
    const CalendarDate date{digits_at(text, 0, 4), digits_at(text, 5, 2), digits_at(text, 8, 2)};
    return is_valid_date(date) ? std::optional(date) : std::nullopt;
}

bool is_valid_time(const TimeStamp& time) {
    return is_valid_date(date_of(time)) && time.hour >= 0 && time.hour <= 23 &&
           time.minute >= 0 && time.minute <= 59 && time.second >= 0 && time.second <= 59;
}

// "2026-12-16 10:05:03": to the second, so that the stamp reads back exactly.
std::optional<TimeStamp> parse_stamp(std::string_view text) {
    if (!matches_layout(text, "9999-99-99 99:99:99")) {
        return std::nullopt;
    }
    const TimeStamp time{digits_at(text, 0, 4),  digits_at(text, 5, 2),  digits_at(text, 8, 2),
                         digits_at(text, 11, 2), digits_at(text, 14, 2), digits_at(text, 17, 2)};
    return is_valid_time(time) ? std::optional(time) : std::nullopt;
}

std::string_view kind_name(TestKind kind) {
    return kind == TestKind::Points ? "points" : "dictation";
}

TestHead read_head(const json::Value& root) {
    const json::Value& head = object_member(root, "head", "head");
    TestHead result;
    result.subject = string_member(head, "subject", "head.subject");
    result.class_name = string_member(head, "class", "head.class");
    const std::optional<CalendarDate> date =
        parse_iso_date(string_member(head, "date", "head.date"));
    if (!date) {
        refuse_member("head.date");
    }
    result.date = *date;
    const std::string kind = string_member(head, "kind", "head.kind");
    if (kind != kind_name(TestKind::Points) && kind != kind_name(TestKind::Dictation)) {
        refuse_member("head.kind");
    }
    result.kind = kind == kind_name(TestKind::Points) ? TestKind::Points : TestKind::Dictation;
    result.max_points = number_member(head, "max_points", "head.max_points");
    result.point_step = number_member(head, "point_step", "head.point_step");
    if (std::find(POINT_STEPS.begin(), POINT_STEPS.end(), result.point_step) ==
        POINT_STEPS.end()) {
        refuse_member("head.point_step");
    }
    result.dictation_kind = string_member(head, "dictation_kind", "head.dictation_kind");
    return result;
}

TestKey read_key(const json::Value& root) {
    const json::Value& key = object_member(root, "key", "key");
    TestKey result;
    result.name = string_member(key, "name", "key.name");
    std::optional<PercentageKey> percentages = read_percentages(key.member("percentages"));
    if (!percentages) {
        refuse_member("key.percentages");
    }
    result.percentages = std::move(*percentages);
    std::optional<ErrorLimits> limits = read_limits(key.member("limits"));
    if (!limits) {
        refuse_member("key.limits");
    }
    result.limits = std::move(*limits);
    return result;
}

WeakTestRuleChoice read_rule(const json::Value& root) {
    const json::Value& rule = object_member(root, "rule", "rule");
    WeakTestRuleChoice result;
    result.id = string_member(rule, "id", "rule.id");
    result.own_percent = number_member(rule, "own_percent", "rule.own_percent");
    const auto& rules = weak_test_rules();
    if (std::none_of(rules.begin(), rules.end(),
                     [&](const WeakTestRule& known) { return known.id == result.id; })) {
        refuse_member("rule.id");
    }
    if (result.id == OWN_RULE_ID && own_percent_problem(result.own_percent)) {
        refuse_member("rule.own_percent");
    }
    return result;
}

std::optional<TimeStamp> read_transferred_at(const json::Value& root) {
    const json::Value* value = root.member("transferred_at");
    if (value && value->kind == json::Value::Kind::Null) {
        return std::nullopt;
    }
    const std::optional<std::string> text = json::string_of(value);
    const std::optional<TimeStamp> time = text ? parse_stamp(*text) : std::nullopt;
    if (!time) {
        refuse_member("transferred_at");
    }
    return time;
}

std::vector<Pupil> read_pupils(const json::Value& root) {
    const json::Value* pupils = root.member("pupils");
    if (!pupils || pupils->kind != json::Value::Kind::Array) {
        refuse_member("pupils");
    }
    std::vector<Pupil> result;
    result.reserve(pupils->items.size());
    for (const json::Value& entry : pupils->items) {
        const std::string where = "pupils[" + std::to_string(result.size()) + "]";
        if (entry.kind != json::Value::Kind::Object) {
            refuse_member(where);
        }
        Pupil pupil;
        pupil.name = without_direction_overrides(string_member(entry, "name", where + ".name"));
        pupil.result = string_member(entry, "result", where + ".result");
        const json::Value* absent = entry.member("absent");
        if (!absent || (absent->kind != json::Value::Kind::True &&
                        absent->kind != json::Value::Kind::False)) {
            refuse_member(where + ".absent");
        }
        pupil.absent = absent->kind == json::Value::Kind::True;
        pupil.remark = string_member(entry, "remark", where + ".remark");
        const std::optional<long long> number = json::integer_of(entry.member("entry"));
        if (!number || *number < std::numeric_limits<int>::min() ||
            *number > std::numeric_limits<int>::max()) {
            refuse_member(where + ".entry");
        }
        pupil.entry_number = static_cast<int>(*number);
        result.push_back(std::move(pupil));
    }
    return result;
}

void check_format(const json::Value& root) {
    const std::optional<long long> format = json::integer_of(root.member("format"));
    if (format && *format > CLASS_TEST_FORMAT) {
        throw Error("Die Datei wurde mit einer neueren Version von Zensomat gespeichert (Format " +
                    std::to_string(*format) + ").");
    }
    if (format != CLASS_TEST_FORMAT) {
        refuse_member("format");
    }
}

// Characters that no file name on any of the three systems may hold, and control characters,
// become "_"; a leading dot would hide the file, trailing dots and blanks Windows drops.
std::string file_name_part(std::string_view text) {
    std::string buffer;
    const std::string_view shortened = shorten_end(strip_spaces(text), MAX_NAME_PART, buffer);
    std::string part;
    std::size_t pos = 0;
    while (pos < shortened.size()) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(shortened, pos);
        if (cp < 0x20 || cp == 0x7F || std::u32string_view(U"/\\:*?\"<>|").find(cp) !=
                                           std::u32string_view::npos) {
            part += '_';
        } else {
            part.append(shortened.substr(start, pos - start));
        }
    }
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) {
        part.pop_back();
    }
    if (part.starts_with('.')) {
        part[0] = '_';
    }
    return part;
}

}  // namespace

ClassTest parse_class_test(std::string_view text) {
    if (text.size() > MAX_CLASS_TEST_FILE_SIZE) {
        throw Error("Die Datei ist zu groß für eine Klassenarbeit.");
    }
    // An editor may have put one there; the program never writes it.
    if (text.starts_with(UTF8_BOM)) {
        text.remove_prefix(UTF8_BOM.size());
    }
    const bool looks_ours = text.find(FILE_TYPE) != std::string_view::npos;
    json::Value document;
    if (const auto problem = json::parse(text, MAX_DEPTH, document)) {
        if (!looks_ours) {
            refuse_foreign();
        }
        refuse_damaged(*problem);
    }
    if (json::string_of(document.member("type")) != FILE_TYPE) {
        refuse_foreign();
    }
    check_format(document);
    // Every reading below takes a member's first value; the writer never repeats a name.
    if (const std::optional<std::string> repeated = json::repeated_name(document)) {
        refuse_damaged(quoted_text(*repeated) + " kommt mehrfach vor");
    }
    ClassTest test;
    test.head = read_head(document);
    test.key = read_key(document);
    test.rule = read_rule(document);
    test.transferred_at = read_transferred_at(document);
    test.pupils = read_pupils(document);
    return test;
}

ClassTest read_class_test(const std::filesystem::path& path) {
    const std::string refusal = "Die Klassenarbeit " + quoted_path(path) +
                                " kann nicht geöffnet werden: ";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw Error(refusal + "Die Datei gibt es nicht.");
    }
    if (std::filesystem::is_directory(status)) {
        throw Error(refusal + "Das ist ein Ordner.");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw Error(refusal + "Das ist keine gewöhnliche Datei.");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MAX_CLASS_TEST_FILE_SIZE) {
        throw Error(refusal + "Die Datei ist zu groß für eine Klassenarbeit.");
    }
    std::string text;
    try {
        text = read_whole_file(path, MAX_CLASS_TEST_FILE_SIZE);
    } catch (const Error&) {
        throw Error(refusal + "Die Datei kann nicht gelesen werden.");
    }
    try {
        return parse_class_test(text);
    } catch (const Error& failure) {
        throw Error(refusal + failure.what());
    }
}

std::string class_test_text(const ClassTest& test) {
    const TestHead& head = test.head;
    if (!is_valid_date(head.date)) {
        throw Error("Das Datum " + date_text(head.date) + " gibt es nicht.");
    }
    if (test.transferred_at && !is_valid_time(*test.transferred_at)) {
        throw Error("Der Zeitpunkt der Übernahme ist ungültig.");
    }
    json::Writer writer(json::NonAscii::Raw, TEXT_LINE_END);
    writer.begin_object(json::Layout::Lines);
    writer.name("format").integer(CLASS_TEST_FORMAT);
    writer.name("type").string(FILE_TYPE);

    writer.name("head").begin_object(json::Layout::Lines);
    writer.name("subject").string(head.subject);
    writer.name("class").string(head.class_name);
    writer.name("date").string(iso_date_text(head.date));
    writer.name("kind").string(kind_name(head.kind));
    writer.name("max_points").number(head.max_points);
    writer.name("point_step").number(head.point_step);
    writer.name("dictation_kind").string(head.dictation_kind);
    writer.end();

    writer.name("key").begin_object(json::Layout::Lines);
    writer.name("name").string(test.key.name);
    writer.name("percentages");
    write_percentages(writer, test.key.percentages);
    writer.name("limits");
    write_limits(writer, test.key.limits);
    writer.end();

    writer.name("rule").begin_object(json::Layout::OneLine);
    writer.name("id").string(test.rule.id);
    writer.name("own_percent").number(test.rule.own_percent);
    writer.end();

    writer.name("transferred_at");
    if (test.transferred_at) {
        writer.string(log_time_text(*test.transferred_at));
    } else {
        writer.null();
    }

    writer.name("pupils").begin_array(json::Layout::Lines);
    for (const Pupil& pupil : test.pupils) {
        writer.begin_object(json::Layout::OneLine);
        writer.name("name").string(pupil.name);
        writer.name("result").string(pupil.result);
        writer.name("absent").boolean(pupil.absent);
        writer.name("remark").string(pupil.remark);
        writer.name("entry").integer(pupil.entry_number);
        writer.end();
    }
    writer.end();
    writer.end();
    return writer.take();
}

void write_class_test(const std::filesystem::path& path, const ClassTest& test) {
    const std::string text = class_test_text(test);
    // A file the reader would refuse must never replace one it reads.
    if (text.size() > MAX_CLASS_TEST_FILE_SIZE) {
        throw Error("Die Klassenarbeit " + quoted_path(path) +
                    " würde zu groß und wird deshalb nicht gespeichert.");
    }
    // Also when the program could: a file made read-only is meant to stay as it is.
    if (is_read_only_file(path)) {
        throw Error("Die Klassenarbeit " + quoted_path(path) +
                    " ist schreibgeschützt und wird deshalb nicht gespeichert.");
    }
    write_file_atomically(path, text, NewFileAccess::OwnerOnly);
}

std::string class_test_file_stem(const ClassTest& test) {
    std::string stem = file_name_part(test.head.subject);
    if (stem.empty()) {
        stem = "Klassenarbeit";
    }
    if (const std::string class_part = file_name_part(test.head.class_name);
        !class_part.empty()) {
        stem += "_" + class_part;
    }
    return stem + "_" + iso_date_text(test.head.date);
}

std::filesystem::path new_class_test_path(const Settings& settings, const ClassTest& test) {
    const std::filesystem::path folder = csv_folder_path(settings);
    const std::string stem = class_test_file_stem(test);
    const std::string extension(CLASS_TEST_EXTENSION);
    std::filesystem::path candidate = folder / path_from_utf8(stem + extension);
    for (int number = 2; path_exists(candidate); ++number) {
        candidate = folder / path_from_utf8(stem + " (" + std::to_string(number) + ")" + extension);
    }
    return candidate;
}

}  // namespace zensomat
