/*
 * Turns text into a quoted form for log messages. printed_repr picks the quote character, then
 * walks the text one code point at a time: backslash, the chosen quote, tab and line ends get
 * short escapes, whatever is_printable refuses goes to append_escape, and the rest is written back
 * as UTF-8.
 */
#include "common/printed_repr.hpp"

#include <unicode/uchar.h>

#include <cstdio>

#include "common/unicode.hpp"

namespace zensomat {

namespace {

bool is_printable(char32_t cp) {
    // A plain space is a U_SPACE_SEPARATOR too, so it must pass before the switch; a no-break
    // space still ends up as \xa0.
    if (cp == ' ') {
        return true;
    }
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

void append_escape(std::string& out, char32_t cp) {
    char buffer[16];
    if (cp < 0x100) {
        std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(cp));
    } else if (cp < 0x10000) {
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(cp));
    } else {
        std::snprintf(buffer, sizeof buffer, "\\U%08x", static_cast<unsigned>(cp));
    }
    out += buffer;
}

}  // namespace

std::string printed_repr(std::string_view text) {
    const bool has_single = text.find('\'') != std::string_view::npos;
    const bool has_double = text.find('"') != std::string_view::npos;
    // Double quotes serve only a text with single quotes and no double ones; with both present,
    // the single quotes get a backslash.
    const char quote = has_single && !has_double ? '"' : '\'';

    std::string out(1, quote);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = next_code_point(text, pos);
        if (cp == '\\') {
            out += "\\\\";
        } else if (cp == static_cast<char32_t>(quote)) {
            out += '\\';
            out += quote;
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (!is_printable(cp)) {
            append_escape(out, cp);
        } else {
            append_utf8(out, cp);
        }
    }
    out += quote;
    return out;
}

std::string printed_failure(std::string_view kind, std::string_view details) {
    return std::string(kind) + "(" + printed_repr(details) + ")";
}

}  // namespace zensomat
