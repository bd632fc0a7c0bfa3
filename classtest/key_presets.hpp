#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classtest/class_test.hpp"

namespace zensomat {

// What a key becomes once the teacher edits one of its values.
inline constexpr std::string_view CUSTOM_KEY_NAME = "Angepasst";

struct KeyPreset {
    std::string name;
    TestKey key;  // complete: the part the kind does not use is the program's own saved key
    bool saved_by_teacher = false;
};

// The drop-down of keys, in its order. Points tests: "Eigener Schlüssel" (the key of
// "Prozente ändern"), "IHK", "Bestehensgrenze 50 %", "Linear"; dictations: "Eigene
// Notengrenzen" (the key of "Notengrenzen"), "Standard"; then the teacher's templates of
// that kind by name. Reads the key files and the templates file afresh.
std::vector<KeyPreset> key_presets(TestKind kind);

// The first preset: the program's own saved key.
TestKey default_test_key(TestKind kind);

// The name of the first preset of `kind` whose part for `kind` is the key's, or "Angepasst":
// a key keeps both parts, but its name belongs to the kind it was chosen for.
std::string preset_name_of(const TestKey& key, TestKind kind);

// Why the key dialogs would refuse the part of `key` that grades `kind`, or nothing: points
// strictly falling from 1 to 6 and finite, error limits finite and not falling.
std::optional<std::string> key_problem(const TestKey& key, TestKind kind);

// schluesselvorlagen.json in config_dir: the teacher's templates of both kinds.
std::filesystem::path key_templates_file();

// Why `name` cannot name a template: empty, longer than MAX_TEXT_LENGTH, or the name of a
// built-in key or "Angepasst".
std::optional<std::string> template_name_problem(std::string_view name, TestKind kind);

// Whether a template of that kind has that name (blanks around it do not count), so that the
// window can ask before replacing it.
bool template_exists(std::string_view name, TestKind kind);

// Saves the key's part for `kind` as a template under `name` (trimmed), replacing one of
// the same name in its place. A templates file that cannot be read (damaged, or from a newer
// version) is not overwritten: it is kept beside under a name of its own, which comes back
// so the window can tell the teacher. Throws Error for a name or key that is refused, and
// when the file cannot be written; the old file then stays as it was.
std::optional<std::filesystem::path> save_template(std::string_view name, const TestKey& key,
                                                   TestKind kind);

}  // namespace zensomat
