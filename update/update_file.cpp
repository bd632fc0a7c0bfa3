#include "update/update_file.hpp"

#include <map>

#include "common/unicode.hpp"

namespace zensomat {

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

using Entries = std::map<std::string, std::string, std::less<>>;

// Besides LF, CR LF and CR, a server-side editor may end lines with any of the other
// Unicode line boundaries; all of them separate entries.
bool is_line_boundary(char32_t cp) {
    switch (cp) {
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U'\x1C':
        case U'\x1D':
        case U'\x1E':
        case U'\x85':
        case U'\u2028':
        case U'\u2029':
            return true;
        default:
            return false;
    }
}

// A byte-order mark that an editor left at the start of a line must not hide the key.
std::string_view without_leading_bom(std::string_view key) {
    while (key.starts_with(BYTE_ORDER_MARK)) {
        key.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return key;
}

void collect_entry(std::string_view line, Entries& entries) {
    line = strip_spaces(line);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view key = without_leading_bom(strip_spaces(line.substr(0, equals)));
    entries.insert_or_assign(std::string(key), std::string(strip_spaces(line.substr(equals + 1))));
}

std::string entry(const Entries& entries, std::string_view key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
}

}  // namespace

std::string text_from_bytes(std::string_view bytes) {
    if (is_valid_utf8(bytes)) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        append_utf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

UpdateData parse_update_file(std::string_view body) {
    if (is_valid_utf8(body) && body.starts_with(BYTE_ORDER_MARK)) {
        body.remove_prefix(BYTE_ORDER_MARK.size());
    }
    const std::string decoded = text_from_bytes(body);
    const std::string_view text = strip_spaces(decoded);

    Entries entries;
    std::size_t line_start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t here = pos;
        if (is_line_boundary(next_code_point(text, pos))) {
            collect_entry(text.substr(line_start, here - line_start), entries);
            line_start = pos;
        }
    }
    collect_entry(text.substr(line_start), entries);

    return {entry(entries, "version"), entry(entries, "notes"), entry(entries, "url")};
}

}  // namespace zensomat
