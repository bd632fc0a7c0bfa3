#include "classtest/key_presets.hpp"

#include <algorithm>
#include <cmath>

#include "classtest/class_test_texts.hpp"
#include "classtest/test_key_json.hpp"
#include "common/atomic_file.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/json.hpp"
#include "common/platform.hpp"
#include "common/program_folders.hpp"
#include "common/unicode.hpp"
#include "grading/error_limits_file.hpp"
#include "grading/json_key_file.hpp"
#include "grading/percentage_key_file.hpp"

namespace zensomat {

namespace {

constexpr int TEMPLATES_FORMAT = 1;
constexpr int TEMPLATES_DEPTH = 5;
constexpr std::string_view POINTS_MEMBER = "points";
constexpr std::string_view DICTATION_MEMBER = "dictation";
// Far above what the writer makes (MAX_KEY_FILE_SIZE): a file up to this size that it
// would not make counts as damaged and is kept aside whole; a larger one is refused.
constexpr std::size_t MAX_TEMPLATES_FILE_READ = 64 << 20;

struct BuiltInKey {
    std::string_view name;
    PercentageKey percentages;
};

const std::vector<BuiltInKey>& fixed_points_keys() {
    static const std::vector<BuiltInKey> keys = {
        {"IHK", {{1, 92.0}, {2, 81.0}, {3, 67.0}, {4, 50.0}, {5, 30.0}, {6, 0.0}}},
        {"Bestehensgrenze 50 %", {{1, 87.5}, {2, 75.0}, {3, 62.5}, {4, 50.0}, {5, 25.0}, {6, 0.0}}},
        {"Linear", {{1, 85.0}, {2, 70.0}, {3, 55.0}, {4, 40.0}, {5, 20.0}, {6, 0.0}}},
    };
    return keys;
}

constexpr std::string_view OWN_POINTS_KEY = "Eigener Schlüssel";
constexpr std::string_view OWN_ERROR_LIMITS = "Eigene Notengrenzen";
constexpr std::string_view STANDARD_ERROR_LIMITS = "Standard";

std::vector<std::string_view> built_in_names(TestKind kind) {
    if (kind == TestKind::Dictation) {
        return {OWN_ERROR_LIMITS, STANDARD_ERROR_LIMITS};
    }
    std::vector<std::string_view> names = {OWN_POINTS_KEY};
    for (const BuiltInKey& key : fixed_points_keys()) {
        names.push_back(key.name);
    }
    return names;
}

// The key file may hold members beyond the six grades; a class test keeps only those.
PercentageKey own_points_key() {
    PercentageKey key = load_percentage_key();
    std::erase_if(key, [](const auto& entry) { return entry.first < 1 || entry.first > 6; });
    return key;
}

struct Template {
    std::string name;
    PercentageKey percentages;  // points templates
    ErrorLimits limits;         // dictation templates
};

struct Templates {
    std::vector<Template> points;
    std::vector<Template> dictation;

    std::vector<Template>& of(TestKind kind) {
        return kind == TestKind::Points ? points : dictation;
    }
};

enum class TemplatesState { Missing, Read, Damaged };

struct LoadedTemplates {
    TemplatesState state = TemplatesState::Missing;
    Templates templates;
    std::string bytes;  // of a damaged file, to keep them
};

bool read_template_list(const json::Value& root, std::string_view member, TestKind kind,
                        std::vector<Template>& out) {
    const json::Value* list = root.member(member);
    if (!list || list->kind != json::Value::Kind::Array) {
        return false;
    }
    for (const json::Value& entry : list->items) {
        std::optional<std::string> name = json::string_of(entry.member("name"));
        if (!name || strip_spaces(*name).empty() || is_too_long(*name) ||
            std::any_of(out.begin(), out.end(),
                        [&](const Template& other) { return other.name == *name; })) {
            return false;
        }
        Template read{std::move(*name), {}, {}};
        if (kind == TestKind::Points) {
            std::optional<PercentageKey> key = read_percentages(entry.member("percentages"));
            if (!key) {
                return false;
            }
            read.percentages = std::move(*key);
        } else {
            std::optional<ErrorLimits> limits = read_limits(entry.member("limits"));
            if (!limits) {
                return false;
            }
            read.limits = std::move(*limits);
        }
        out.push_back(std::move(read));
    }
    return true;
}

// By the key files' rules: a file that is missing gives no templates, and so does one that
// is damaged, which is never rewritten by reading. Throws Error only when the file is there
// but cannot be read at all.
LoadedTemplates load_templates() {
    LoadedTemplates loaded;
    const std::filesystem::path file = key_templates_file();
    if (!path_exists(file)) {
        return loaded;
    }
    loaded.bytes = read_whole_file(file, MAX_TEMPLATES_FILE_READ);
    loaded.state = TemplatesState::Damaged;
    const std::string_view text = loaded.bytes;
    if (text.size() > MAX_KEY_FILE_SIZE || text.starts_with("\xEF\xBB\xBF")) {
        return loaded;
    }
    json::Value document;
    // A name twice is damage too: saving rewrites the file from the first alone.
    if (json::parse(text, TEMPLATES_DEPTH, document) || json::repeated_name(document) ||
        json::integer_of(document.member("format")) != TEMPLATES_FORMAT) {
        return loaded;
    }
    Templates templates;
    if (!read_template_list(document, POINTS_MEMBER, TestKind::Points, templates.points) ||
        !read_template_list(document, DICTATION_MEMBER, TestKind::Dictation,
                            templates.dictation)) {
        return loaded;
    }
    loaded.state = TemplatesState::Read;
    loaded.templates = std::move(templates);
    loaded.bytes.clear();
    return loaded;
}

Templates readable_templates() {
    try {
        LoadedTemplates loaded = load_templates();
        return std::move(loaded.templates);
    } catch (const Error&) {
        return {};
    }
}

std::string templates_text(Templates& templates) {
    json::Writer writer(json::NonAscii::Raw, TEXT_LINE_END);
    writer.begin_object(json::Layout::Lines);
    writer.name("format").integer(TEMPLATES_FORMAT);
    for (const TestKind kind : {TestKind::Points, TestKind::Dictation}) {
        writer.name(kind == TestKind::Points ? POINTS_MEMBER : DICTATION_MEMBER)
            .begin_array(json::Layout::Lines);
        for (const Template& saved : templates.of(kind)) {
            writer.begin_object(json::Layout::OneLine);
            writer.name("name").string(saved.name);
            if (kind == TestKind::Points) {
                writer.name("percentages");
                write_percentages(writer, saved.percentages);
            } else {
                writer.name("limits");
                write_limits(writer, saved.limits);
            }
            writer.end();
        }
        writer.end();
    }
    writer.end();
    return writer.take();
}

// "schluesselvorlagen (beschädigt).json", numbered when that is taken.
std::filesystem::path kept_damaged_file() {
    const std::filesystem::path folder = key_templates_file().parent_path();
    std::filesystem::path candidate = folder / path_from_utf8("schluesselvorlagen (beschädigt).json");
    for (int number = 2; path_exists(candidate); ++number) {
        candidate = folder / path_from_utf8("schluesselvorlagen (beschädigt " +
                                            std::to_string(number) + ").json");
    }
    return candidate;
}

}  // namespace

std::vector<KeyPreset> key_presets(TestKind kind) {
    const PercentageKey own_percentages = own_points_key();
    const ErrorLimits own_limits = load_error_limits();
    const auto preset = [&](std::string_view name, const PercentageKey* percentages,
                            const ErrorLimits* limits, bool saved) {
        return KeyPreset{std::string(name),
                         {std::string(name), percentages ? *percentages : own_percentages,
                          limits ? *limits : own_limits},
                         saved};
    };
    std::vector<KeyPreset> presets;
    if (kind == TestKind::Points) {
        presets.push_back(preset(OWN_POINTS_KEY, nullptr, nullptr, false));
        for (const BuiltInKey& key : fixed_points_keys()) {
            presets.push_back(preset(key.name, &key.percentages, nullptr, false));
        }
    } else {
        presets.push_back(preset(OWN_ERROR_LIMITS, nullptr, nullptr, false));
        presets.push_back(preset(STANDARD_ERROR_LIMITS, nullptr, &default_error_limits(), false));
    }
    Templates templates = readable_templates();
    std::vector<Template>& list = templates.of(kind);
    std::stable_sort(list.begin(), list.end(), [](const Template& a, const Template& b) {
        return to_lower(a.name) < to_lower(b.name);
    });
    for (const Template& saved : list) {
        presets.push_back(kind == TestKind::Points
                              ? preset(saved.name, &saved.percentages, nullptr, true)
                              : preset(saved.name, nullptr, &saved.limits, true));
    }
    return presets;
}

TestKey default_test_key(TestKind kind) {
    const std::string_view name = kind == TestKind::Points ? OWN_POINTS_KEY : OWN_ERROR_LIMITS;
    return {std::string(name), own_points_key(), load_error_limits()};
}

std::string preset_name_of(const TestKey& key, TestKind kind) {
    for (const KeyPreset& preset : key_presets(kind)) {
        if (kind == TestKind::Points ? preset.key.percentages == key.percentages
                                     : preset.key.limits == key.limits) {
            return preset.name;
        }
    }
    return std::string(CUSTOM_KEY_NAME);
}

std::optional<std::string> key_problem(const TestKey& key, TestKind kind) {
    if (kind == TestKind::Points) {
        for (int grade = 1; grade <= 6; ++grade) {
            const auto found = key.percentages.find(grade);
            if (found == key.percentages.end() || !std::isfinite(found->second)) {
                return "Bitte gültige Zahlen eingeben.";
            }
        }
        if (!is_strictly_falling(key.percentages)) {
            return std::string(NOT_FALLING_KEY_TEXT);
        }
        return std::nullopt;
    }
    if (key.limits.empty()) {
        return "Es sind keine Notengrenzen festgelegt.";
    }
    for (const ErrorLimit& limit : key.limits) {
        if (!std::isfinite(limit.max_errors)) {
            return "Bitte gültige Zahlen eingeben (z. B. 1.5).";
        }
    }
    if (!is_not_falling(key.limits)) {
        return std::string(FALLING_LIMITS_TEXT);
    }
    return std::nullopt;
}

std::filesystem::path key_templates_file() { return config_dir() / "schluesselvorlagen.json"; }

std::optional<std::string> template_name_problem(std::string_view name, TestKind kind) {
    const std::string_view stripped = strip_spaces(name);
    if (stripped.empty()) {
        return "Bitte einen Namen für die Vorlage eingeben.";
    }
    // It becomes the name of the key of class tests, which keep to the same length.
    if (is_too_long(stripped)) {
        return "Der Name der Vorlage ist länger als " + std::to_string(MAX_TEXT_LENGTH) +
               " Zeichen.";
    }
    std::vector<std::string_view> taken = built_in_names(kind);
    taken.push_back(CUSTOM_KEY_NAME);
    if (std::find(taken.begin(), taken.end(), stripped) != taken.end()) {
        return "Der Name " + quoted_text(stripped) + " gehört einem mitgelieferten Schlüssel.";
    }
    return std::nullopt;
}

bool template_exists(std::string_view name, TestKind kind) {
    const std::string_view stripped = strip_spaces(name);
    Templates templates = readable_templates();
    const std::vector<Template>& list = templates.of(kind);
    return std::any_of(list.begin(), list.end(),
                       [&](const Template& saved) { return saved.name == stripped; });
}

std::optional<std::filesystem::path> save_template(std::string_view name, const TestKey& key,
                                                   TestKind kind) {
    if (const auto problem = template_name_problem(name, kind)) {
        throw Error(*problem);
    }
    if (const auto problem = key_problem(key, kind)) {
        throw Error(*problem);
    }
    LoadedTemplates loaded = load_templates();
    Template saved{std::string(strip_spaces(name)), {}, {}};
    if (kind == TestKind::Points) {
        for (int grade = 1; grade <= 6; ++grade) {
            saved.percentages[grade] = key.percentages.at(grade);
        }
    } else {
        saved.limits = key.limits;
    }
    std::vector<Template>& list = loaded.templates.of(kind);
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&](const Template& t) { return t.name == saved.name; });
    if (same != list.end()) {
        *same = std::move(saved);
    } else {
        list.push_back(std::move(saved));
    }
    const std::string text = templates_text(loaded.templates);
    if (text.size() > MAX_KEY_FILE_SIZE) {
        throw Error("Die Datei " + quoted_path(key_templates_file()) +
                    " würde zu groß und wird deshalb nicht gespeichert.");
    }
    create_config_dir();
    std::optional<std::filesystem::path> kept;
    if (loaded.state == TemplatesState::Damaged) {
        kept = kept_damaged_file();
        write_file_atomically(*kept, loaded.bytes);
    }
    write_file_atomically(key_templates_file(), text);
    return kept;
}

}  // namespace zensomat
