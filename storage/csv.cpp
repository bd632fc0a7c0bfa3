#include "storage/csv.hpp"

#include <array>
#include <cstring>

namespace zensomat {

namespace {

// The characters that end a bare field or make a field need quotes.
constexpr std::array<bool, 256> SPECIAL = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {';', '"', '\r', '\n'}) {
        table[c] = true;
    }
    return table;
}();

bool is_special(char c) { return SPECIAL[static_cast<unsigned char>(c)]; }

// Position of the first special character at or after `from`, or text.size().
std::size_t next_special(std::string_view text, std::size_t from) {
    while (from < text.size() && !is_special(text[from])) {
        ++from;
    }
    return from;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where the digits that begin at `from` end; `from` when there are none.
std::size_t after_digits(std::string_view text, std::size_t from) {
    while (from < text.size() && is_digit(text[from])) {
        ++from;
    }
    return from;
}

// "-2.5", "-1e+16", "+3": a sign and a number in the form the program writes numbers in,
// which a spreadsheet reads as that number.
bool is_signed_number(std::string_view text) {
    std::size_t i = after_digits(text, 1);
    if (i == 1) {
        return false;
    }
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = after_digits(text, i + 1);
        if (fraction == i + 1) {
            return false;
        }
        i = fraction;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t digits = i + 1;
        if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
            ++digits;
        }
        i = after_digits(text, digits);
        if (i == digits) {
            return false;
        }
    }
    return i == text.size();
}

// Whether a spreadsheet that opens the file would run the field as a formula, which can
// compute, fetch from the network and carry other cells along in a link. A pupil's name
// comes from pasted or imported lists, so it may be one. The "-" of an empty field and a
// negative result are no formulas and keep their bytes.
bool runs_as_formula(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    switch (text.front()) {
        case '=':
        case '@':
        case '\t':
        case '\r':
            return true;
        case '+':
        case '-':
            return text != "-" && !is_signed_number(text);
        default:
            return false;
    }
}

// A field that would run as a formula is written behind an apostrophe, which spreadsheets
// take for "text, not a formula", and the reader takes it away again. So that this reading
// gives back every text exactly, a text that already is apostrophes before a formula gets
// one more.
bool needs_text_mark(std::string_view field) {
    const std::size_t apostrophes = field.find_first_not_of('\'');
    return apostrophes != std::string_view::npos && runs_as_formula(field.substr(apostrophes));
}

template <typename Fields>
void append_fields(std::string& out, const Fields& fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            out += ';';
        }
        first = false;
        const std::string_view mark = needs_text_mark(field) ? "'" : "";
        if (next_special(field, 0) == field.size()) {
            out += mark;
            out += field;
            continue;
        }
        out += '"';
        out += mark;
        for (const char c : field) {
            if (c == '"') {
                out += '"';
            }
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
}

}  // namespace

void append_csv_row(std::string& out, std::initializer_list<std::string_view> fields) {
    append_fields(out, fields);
}

void append_csv_row(std::string& out, std::span<const std::string_view> fields) {
    append_fields(out, fields);
}

void for_each_csv_record(std::string_view text,
                         const std::function<void(std::vector<std::string>&)>& on_record) {
    enum class State { StartRecord, StartField, InField, InQuoted, QuoteInQuoted };

    std::vector<std::string> fields;
    std::string field;
    State state = State::StartRecord;

    const auto end_field = [&] {
        if (!field.empty() && field.front() == '\'' && needs_text_mark(field)) {
            field.erase(0, 1);
        }
        fields.push_back(std::move(field));
        field.clear();
    };
    const auto end_record = [&] {
        on_record(fields);
        fields.clear();
    };
    // Skips the line end at `i`: CR LF counts as one.
    const auto after_line_end = [&](std::size_t i) {
        return i + (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
    };

    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        switch (state) {
            case State::StartRecord:
            case State::StartField:
                if (c == '\r' || c == '\n') {
                    if (state == State::StartField) {
                        end_field();
                    }
                    end_record();
                    i = after_line_end(i);
                    state = State::StartRecord;
                } else if (c == '"') {
                    state = State::InQuoted;
                    ++i;
                } else if (c == ';') {
                    end_field();
                    state = State::StartField;
                    ++i;
                } else {
                    state = State::InField;
                }
                break;
            case State::InField:
            case State::QuoteInQuoted:
                if (c == '\r' || c == '\n') {
                    end_field();
                    end_record();
                    i = after_line_end(i);
                    state = State::StartRecord;
                } else if (c == ';') {
                    end_field();
                    state = State::StartField;
                    ++i;
                } else if (c == '"') {
                    // A doubled quote inside a quoted field, or a stray one in a bare field.
                    field += '"';
                    state = state == State::QuoteInQuoted ? State::InQuoted : State::InField;
                    ++i;
                } else {
                    // A run of plain characters goes into the field in one step.
                    std::size_t end = next_special(text, i);
                    field.append(text, i, end - i);
                    i = end;
                    state = State::InField;
                }
                break;
            case State::InQuoted: {
                const std::size_t quote = text.find('"', i);
                const std::size_t end = quote == std::string_view::npos ? size : quote;
                field.append(text, i, end - i);
                i = end;
                if (quote != std::string_view::npos) {
                    state = State::QuoteInQuoted;
                    ++i;
                }
                break;
            }
        }
    }
    if (state != State::StartRecord) {
        end_field();
        end_record();
    }
}

UnendedRecord find_unended_record(std::string_view text) {
    // Only quotes change what a line end means, and logs hold few of them: the search
    // jumps from quote to quote and looks back for line ends only outside quotes. A quote
    // opens a quoted field only where a field starts, as in for_each_csv_record.
    constexpr std::string_view LINE_ENDS = "\r\n";
    std::size_t record_begin = 0;
    std::size_t outside = 0;  // where the current stretch outside quotes began
    while (true) {
        const std::size_t quote = text.find('"', outside);
        const std::size_t stretch_end = quote == std::string_view::npos ? text.size() : quote;
        const std::size_t line_end =
            text.substr(outside, stretch_end - outside).find_last_of(LINE_ENDS);
        if (line_end != std::string_view::npos) {
            record_begin = outside + line_end + 1;
        }
        if (quote == std::string_view::npos) {
            return {record_begin, false};
        }
        const bool opens = quote == 0 || text[quote - 1] == ';' || text[quote - 1] == '\r' ||
                           text[quote - 1] == '\n';
        outside = quote + 1;
        if (!opens) {
            continue;  // a plain character of a bare field
        }
        // Inside quotes up to the first quote that is not doubled.
        std::size_t closing = text.find('"', outside);
        while (closing != std::string_view::npos && closing + 1 < text.size() &&
               text[closing + 1] == '"') {
            closing = text.find('"', closing + 2);
        }
        if (closing == std::string_view::npos) {
            return {record_begin, true};
        }
        outside = closing + 1;
    }
}

}  // namespace zensomat
