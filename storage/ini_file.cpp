#include "storage/ini_file.hpp"

#include "common/unicode.hpp"

namespace zensomat {

const std::string* IniSection::find(std::string_view key) const {
    for (const auto& [entry_key, value] : entries) {
        if (entry_key == key) {
            return &value;
        }
    }
    return nullptr;
}

void IniSection::set(std::string_view key, std::string value) {
    for (auto& [entry_key, existing] : entries) {
        if (entry_key == key) {
            existing = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::string(key), std::move(value));
}

const IniSection* IniTable::find_section(std::string_view name) const {
    for (const auto& section : sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

std::size_t IniTable::section_index(std::string_view name) {
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].name == name) {
            return i;
        }
    }
    sections.push_back({std::string(name), {}});
    return sections.size() - 1;
}

IniSection& IniTable::section(std::string_view name) { return sections[section_index(name)]; }

std::optional<std::string> IniTable::get(std::string_view section_name,
                                         std::string_view key) const {
    if (const IniSection* found = find_section(section_name)) {
        if (const std::string* value = found->find(key)) {
            return *value;
        }
    }
    return std::nullopt;
}

void IniTable::set(std::string_view section_name, std::string_view key, std::string value) {
    section(section_name).set(key, std::move(value));
}

namespace {

// `current` is an index: adding a section may move the others in memory.
void read_line(std::string_view raw, IniTable& table, std::optional<std::size_t>& current) {
    if (!is_valid_utf8(raw)) {
        return;
    }
    const std::string_view line = strip_spaces(raw);
    if (line.empty() || line.front() == '#' || line.front() == ';') {
        return;
    }
    if (line.front() == '[') {
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > 1) {
            current = table.section_index(line.substr(1, close - 1));
            return;
        }
    }
    if (!current) {
        return;  // a key line before the first section header
    }
    const std::size_t separator = line.find_first_of("=:");
    if (separator == std::string_view::npos) {
        return;
    }
    const std::string key = to_lower(strip_spaces(line.substr(0, separator)));
    if (key.empty()) {
        return;
    }
    table.sections[*current].set(key, std::string(strip_spaces(line.substr(separator + 1))));
}

}  // namespace

void read_ini(std::string_view text, IniTable& table) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::optional<std::size_t> current;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        read_line(text.substr(start, end - start), table, current);
        start = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    }
}

std::string ini_text(const IniTable& table, std::string_view line_end) {
    std::string out;
    for (const auto& section : table.sections) {
        out += '[';
        out += section.name;
        out += ']';
        out += line_end;
        for (const auto& [key, value] : section.entries) {
            out += key;
            out += " = ";
            out += value;
            out += line_end;
        }
        out += line_end;
    }
    return out;
}

}  // namespace zensomat
