#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zensomat {

// One "[name]" block of an INI file; keys keep the order in which they first came.
struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;

    const std::string* find(std::string_view key) const;
    // Replaces the value of an existing key in place, or adds the key at the end.
    void set(std::string_view key, std::string value);

    bool operator==(const IniSection&) const = default;
};

// Ordered sections with ordered keys, keys in lower case, values as plain text.
class IniTable {
public:
    std::vector<IniSection> sections;

    const IniSection* find_section(std::string_view name) const;
    // The section, added at the end when it is missing.
    IniSection& section(std::string_view name);
    std::size_t section_index(std::string_view name);
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string value);

    bool operator==(const IniTable&) const = default;
};

// Reads INI text into `table`, merging sections it holds already. Forgiving by
// design: a byte-order mark is skipped, and lines that are not UTF-8, stand outside
// any section or fit no rule are passed over, so whatever can be read is used.
// Comments ("#" or ";" first) are dropped; "=" or ":" separates key and value; keys
// are lower-cased; nothing in a value is expanded; a repeated key takes the later value.
void read_ini(std::string_view text, IniTable& table);

// "[name]", "key = value" lines and an empty line per section, with `line_end`.
std::string ini_text(const IniTable& table, std::string_view line_end);

}  // namespace zensomat
