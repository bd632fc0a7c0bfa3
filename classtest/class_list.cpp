#include "classtest/class_list.hpp"

#include <array>

#include "classtest/class_test_texts.hpp"
#include "common/decimal_input.hpp"
#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/unicode.hpp"

namespace zensomat {

namespace {

// A class list is a few kilobytes; a larger file is surely something else.
constexpr std::uintmax_t MAX_CLASS_LIST_SIZE = 4 << 20;

constexpr char32_t REPLACEMENT = 0xFFFD;

// Windows-1252 from 0x80 to 0x9F; the five bytes the code page leaves out give U+FFFD.
constexpr std::array<char32_t, 32> WINDOWS_1252_HIGH = {
    0x20AC, REPLACEMENT, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030,      0x0160, 0x2039, 0x0152, REPLACEMENT, 0x017D, REPLACEMENT,
    REPLACEMENT, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122,      0x0161, 0x203A, 0x0153, REPLACEMENT, 0x017E, 0x0178};

std::string from_windows_1252(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        append_utf8(text, byte >= 0x80 && byte <= 0x9F ? WINDOWS_1252_HIGH[byte - 0x80]
                                                       : static_cast<char32_t>(byte));
    }
    return text;
}

std::string from_utf16(std::string_view bytes, bool big_endian) {
    std::string text;
    const auto unit_at = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unit_at(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit_at(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        append_utf8(text, unit >= 0xD800 && unit <= 0xDFFF ? REPLACEMENT : unit);
    }
    return text;
}

std::string decoded(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return from_utf16(bytes.substr(2), bytes[0] == '\xFE');
    }
    return is_valid_utf8(bytes) ? std::string(bytes) : from_windows_1252(bytes);
}

// Calls `on_line` for each line with its number from 1; LF, CR LF and CR end one.
template <typename OnLine>
void for_each_line(std::string_view text, OnLine on_line) {
    std::size_t start = 0;
    std::size_t number = 1;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            on_line(text.substr(start), number);
            return;
        }
        on_line(text.substr(start, end - start), number++);
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

// The first field of a line: up to the first tab, else the first ";", else the first ",";
// a field in double quotes runs to its closing quote, with "" for a quote inside.
std::string first_column(std::string_view line) {
    const std::string_view trimmed = strip_spaces(line);
    if (trimmed.starts_with('"')) {
        std::string field;
        for (std::size_t i = 1; i < trimmed.size(); ++i) {
            if (trimmed[i] == '"') {
                if (i + 1 < trimmed.size() && trimmed[i + 1] == '"') {
                    field += '"';
                    ++i;
                    continue;
                }
                return field;
            }
            field += trimmed[i];
        }
        return field;
    }
    for (const char separator : {'\t', ';', ','}) {
        if (const std::size_t at = line.find(separator); at != std::string_view::npos) {
            return std::string(line.substr(0, at));
        }
    }
    return std::string(line);
}

// A name as it goes into the table: no control characters, no overrides of the writing
// direction, no blanks around it.
std::string clean_name(std::string_view field) {
    std::string name;
    std::size_t pos = 0;
    while (pos < field.size()) {
        const std::size_t start = pos;
        const char32_t cp = next_code_point(field, pos);
        if (cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0x9F) &&
            !is_direction_override(cp)) {
            name.append(field.substr(start, pos - start));
        } else if (cp == '\t') {
            name += ' ';
        }
    }
    return std::string(strip_spaces(name));
}

// A text the window could not lay out at once refuses the whole list: what came before it
// alone would look like the whole class.
void check_length(std::string_view text, std::size_t line, std::string_view what) {
    if (is_too_long(text)) {
        throw Error("In Zeile " + std::to_string(line) + " steht " + std::string(what) +
                    " mit mehr als " + std::to_string(MAX_TEXT_LENGTH) + " Zeichen.");
    }
}

// Column headings that spreadsheets put above a list of names.
bool is_heading(std::string_view name) {
    static constexpr std::array<std::string_view, 7> HEADINGS = {
        "name", "namen", "nachname", "vorname", "schüler", "schülerin", "schüler/in"};
    const std::string lower = to_lower(name);
    for (const std::string_view heading : HEADINGS) {
        if (lower == heading) {
            return true;
        }
    }
    return false;
}

bool is_number(std::string_view text) {
    try {
        parse_decimal_input(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// What the clipboard holds: UTF-8, or else what Windows programs copy.
std::string pasted_text(std::string_view text) {
    return is_valid_utf8(text) ? std::string(text) : from_windows_1252(text);
}

}  // namespace

std::vector<std::string> parse_class_list(std::string_view bytes) {
    const std::string text = decoded(bytes);
    std::vector<std::string> names;
    bool first = true;
    for_each_line(text, [&](std::string_view line, std::size_t number) {
        std::string name = clean_name(first_column(line));
        if (name.empty()) {
            return;
        }
        check_length(name, number, "ein Name");
        const bool heading = first && is_heading(name);
        first = false;
        if (!heading) {
            names.push_back(std::move(name));
        }
    });
    return names;
}

std::vector<std::string> read_class_list(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > MAX_CLASS_LIST_SIZE) {
        throw Error("Die Datei " + quoted_path(path) + " ist zu groß für eine Klassenliste.");
    }
    const std::string bytes = read_whole_file(path, MAX_CLASS_LIST_SIZE);
    try {
        return parse_class_list(bytes);
    } catch (const Error& refusal) {
        throw Error("Die Klassenliste " + quoted_path(path) + " wird nicht importiert: " +
                    refusal.what());
    }
}

std::vector<PastedPupil> parse_pasted_pupils(std::string_view text) {
    const std::string valid = pasted_text(text);
    std::vector<PastedPupil> pupils;
    bool first = true;
    for_each_line(valid, [&](std::string_view line, std::size_t number) {
        const std::size_t tab = line.find('\t');
        PastedPupil pupil{clean_name(line.substr(0, tab)), std::nullopt};
        check_length(pupil.name, number, "ein Name");
        if (tab != std::string_view::npos) {
            const std::string_view rest = line.substr(tab + 1);
            const std::string_view field = strip_spaces(rest.substr(0, rest.find('\t')));
            // Nothing that long is a result: another column, like a word there.
            if (!is_too_long(field) && is_number(field)) {
                pupil.result = std::string(field);
            }
        }
        if (pupil.name.empty() && !pupil.result) {
            return;
        }
        const bool heading = first && !pupil.result && is_heading(pupil.name);
        first = false;
        if (!heading) {
            pupils.push_back(std::move(pupil));
        }
    });
    return pupils;
}

std::vector<std::string> parse_pasted_results(std::string_view text) {
    const std::string valid = pasted_text(text);
    std::vector<std::string> results;
    for_each_line(valid, [&](std::string_view line, std::size_t number) {
        results.push_back(clean_name(line.substr(0, line.find('\t'))));
        check_length(results.back(), number, "ein Ergebnis");
    });
    while (!results.empty() && results.back().empty()) {
        results.pop_back();
    }
    return results;
}

std::vector<std::string> pupil_names(const ClassTest& test) {
    std::vector<std::string> names;
    for (const Pupil& pupil : test.pupils) {
        const std::string_view name = strip_spaces(pupil.name);
        if (!name.empty()) {
            names.push_back(std::string(name));
        }
    }
    return names;
}

}  // namespace zensomat
