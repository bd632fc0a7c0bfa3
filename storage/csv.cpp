#include "storage/csv.hpp"

namespace zensomat {

namespace {

template <typename Fields>
void append_fields(std::string& out, const Fields& fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) {
            out += ';';
        }
        first = false;
        if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
            out += field;
            continue;
        }
        out += '"';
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
                         const std::function<void(const std::vector<std::string>&)>& on_record) {
    enum class State { StartRecord, StartField, InField, InQuoted, QuoteInQuoted };

    std::vector<std::string> fields;
    std::string field;
    State state = State::StartRecord;

    const auto end_field = [&] {
        fields.push_back(std::move(field));
        field.clear();
    };
    const auto end_record = [&] {
        on_record(fields);
        fields.clear();
    };

    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        const bool line_end = c == '\r' || c == '\n';
        switch (state) {
            case State::StartRecord:
            case State::StartField:
                if (line_end) {
                    if (state == State::StartField) {
                        end_field();
                    }
                    end_record();
                    i += text.substr(i).starts_with("\r\n") ? 2 : 1;
                    state = State::StartRecord;
                    continue;
                }
                if (c == '"') {
                    state = State::InQuoted;
                } else if (c == ';') {
                    end_field();
                    state = State::StartField;
                } else {
                    field += c;
                    state = State::InField;
                }
                break;
            case State::InField:
            case State::QuoteInQuoted:
                if (line_end) {
                    end_field();
                    end_record();
                    i += text.substr(i).starts_with("\r\n") ? 2 : 1;
                    state = State::StartRecord;
                    continue;
                }
                if (c == ';') {
                    end_field();
                    state = State::StartField;
                } else if (c == '"' && state == State::QuoteInQuoted) {
                    field += '"';  // a doubled quote inside a quoted field
                    state = State::InQuoted;
                } else {
                    field += c;
                    state = State::InField;
                }
                break;
            case State::InQuoted:
                if (c == '"') {
                    state = State::QuoteInQuoted;
                } else {
                    field += c;
                }
                break;
        }
        ++i;
    }
    if (state != State::StartRecord) {
        end_field();
        end_record();
    }
}

}  // namespace zensomat
