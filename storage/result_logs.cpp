#include "storage/result_logs.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <future>
#include <iterator>
#include <optional>
#include <span>

#include "common/errors.hpp"
#include "common/file_io.hpp"
#include "common/number_text.hpp"
#include "common/platform.hpp"
#include "common/time_stamp.hpp"
#include "common/unicode.hpp"
#include "storage/csv.hpp"
#include "storage/settings.hpp"

namespace zensomat {

namespace {

constexpr std::array<std::string_view, 6> NOTEN_HEADER = {
    "Datum", "Name", "Fach", "Punkte", "Note", "Beschreibung"};
constexpr std::array<std::string_view, 7> DIKTAT_HEADER = {
    "Datum", "Name", "Diktat-Thema", "Art", "Fehler", "Note", "Beschreibung"};

// What the log holds at its end decides what must precede the new row: a header when
// the file is new or empty (otherwise the readers would drop the row as the header),
// a line end when a hand edit left the last row open (otherwise two rows would merge).
std::string prefix_for(std::FILE* file, bool existed, std::span<const std::string_view> header) {
    std::string prefix;
    long size = 0;
    if (existed && std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    if (size <= 0) {
        append_csv_row(prefix, header);
        return prefix;
    }
    if (std::fseek(file, -1, SEEK_END) == 0) {
        const int last = std::fgetc(file);
        if (last != EOF && last != '\n' && last != '\r') {
            prefix = "\r\n";
        }
    }
    return prefix;
}

void append_log_row(const std::filesystem::path& log, std::span<const std::string_view> header,
                    std::initializer_list<std::string_view> row) {
    std::error_code error;
    const bool existed = std::filesystem::exists(log, error);
    std::FILE* file = open_file(log, "a+b");
    if (!file) {
        throw file_error(log, "kann nicht geöffnet werden", last_system_error());
    }
    std::string bytes;
    try {
        bytes = prefix_for(file, existed, header);
        append_csv_row(bytes, row);
        // Appending needs a positioning call after the reads above.
        std::fseek(file, 0, SEEK_END);
        write_all(file, bytes, log);
    } catch (...) {
        std::fclose(file);
        throw;
    }
    sync_and_close(file, log);
}

std::string or_default(std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : std::move(text);
}

}  // namespace

void schreibe_csv_zeile(std::string_view name, std::string_view fach, double punkte,
                        std::string_view note, std::string_view beschreibung) {
    const std::filesystem::path log = get_noten_export_file();
    const std::string stamp = time_stamp_text();
    const std::string points = number_text(punkte);
    append_log_row(log, NOTEN_HEADER, {stamp, name, fach, points, note, beschreibung});
}

void diktat_csv_zeile(std::string_view name, std::string_view thema, std::string_view art,
                      double fehler, std::string_view note, std::string_view beschreibung) {
    const std::filesystem::path log = get_diktat_export_file();
    const std::string stamp = time_stamp_text();
    const std::string errors = number_text(fehler);
    append_log_row(log, DIKTAT_HEADER, {stamp, name, thema, art, errors, note, beschreibung});
}

namespace {

// The log's text, checked to be UTF-8; nothing when the log does not exist.
std::optional<std::string> read_log_text(const std::filesystem::path& log) {
    if (!path_exists(log)) {
        return std::nullopt;
    }
    std::string text = read_whole_file(log);
    if (!is_valid_utf8(text)) {
        throw Error("Die Datei " + quoted_path(log) +
                    " ist nicht in UTF-8 gespeichert und kann nicht gelesen werden.");
    }
    return text;
}

// Calls `on_record` for every record after the first, which is the header.
void for_each_row_record(std::string_view text,
                         const std::function<void(std::vector<std::string>&)>& on_record) {
    bool first = true;
    for_each_csv_record(text, [&](std::vector<std::string>& record) {
        if (first) {
            first = false;
            return;
        }
        on_record(record);
    });
}

// At least one line end per row: room for all rows at once, so that a school's archive
// is not copied again and again while its table grows.
std::size_t most_rows_in(const std::optional<std::string>& text) {
    if (!text) {
        return 0;
    }
    const auto lf = static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n'));
    const auto cr = static_cast<std::size_t>(std::count(text->begin(), text->end(), '\r'));
    return std::max(lf, cr) + 1;
}

void append_noten_rows(std::string_view text, std::vector<UnifiedRow>& rows) {
    for_each_row_record(text, [&](std::vector<std::string>& f) {
        if (f.size() < 6) {
            return;
        }
        rows.push_back({std::move(f[0]), std::move(f[1]), or_default(f[2], "-"),
                        "Lernzielkontrolle", std::move(f[3]), std::move(f[4]), std::move(f[5])});
    });
}

void append_diktat_rows(std::string_view text, std::vector<UnifiedRow>& rows) {
    for_each_row_record(text, [&](std::vector<std::string>& f) {
        if (f.size() < 7) {
            return;
        }
        rows.push_back({std::move(f[0]), std::move(f[1]), or_default(f[2], "-"),
                        or_default(f[3], "Diktat"), std::move(f[4]), std::move(f[5]),
                        std::move(f[6])});
    });
}

using RowAppender = void (*)(std::string_view, std::vector<UnifiedRow>&);

std::vector<UnifiedRow> read_log_rows(const std::filesystem::path& log, RowAppender append) {
    const std::optional<std::string> text = read_log_text(log);
    std::vector<UnifiedRow> rows;
    if (text) {
        rows.reserve(most_rows_in(text));
        append(*text, rows);
    }
    return rows;
}

}  // namespace

void for_each_log_record(const std::filesystem::path& log,
                         const std::function<void(std::vector<std::string>&)>& on_record) {
    const std::optional<std::string> text = read_log_text(log);
    if (!text) {
        throw file_error(log, "kann nicht gelesen werden",
                         std::make_error_code(std::errc::no_such_file_or_directory));
    }
    for_each_row_record(*text, on_record);
}

std::vector<UnifiedRow> _read_noten_csv_rows() {
    return read_log_rows(get_noten_export_file(), append_noten_rows);
}

std::vector<UnifiedRow> _read_diktat_csv_rows() {
    return read_log_rows(get_diktat_export_file(), append_diktat_rows);
}

std::vector<UnifiedRow> read_both_logs() {
    // The two logs are read side by side; the paths are taken here, because the settings
    // belong to this thread.
    const std::filesystem::path noten_log = get_noten_export_file();
    std::future<std::vector<UnifiedRow>> diktat =
        std::async(std::launch::async, [diktat_log = get_diktat_export_file()] {
            return read_log_rows(diktat_log, append_diktat_rows);
        });
    // Should the points log fail, the future's destructor still waits for the other.
    std::vector<UnifiedRow> rows = read_log_rows(noten_log, append_noten_rows);
    std::vector<UnifiedRow> diktat_rows = diktat.get();
    rows.reserve(rows.size() + diktat_rows.size());
    std::move(diktat_rows.begin(), diktat_rows.end(), std::back_inserter(rows));
    return rows;
}

}  // namespace zensomat
